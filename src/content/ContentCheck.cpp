/*
 * Checks a content folder in stages, where the field check and then the optional curve measurement
 * run only if everything before them found no problem.
 */
#include "content/ContentCheck.h"

#include "content/play/FieldRules.h"
#include "content/play/PlayContent.h"
#include "playfield/bot/DifficultyCurve.h"

namespace quobble {

std::vector<std::string> CheckContent(const std::filesystem::path& dataDir, const ContentTexts& replaced, bool curve) {
    GameDefinition definition;
    std::vector<std::string> problems = ReadGameDefinition(dataDir, replaced, definition, PictureCheck::Decode);
    std::vector<Notification> notifications;
    for (std::string& line : LoadNotifications(dataDir, notifications)) problems.push_back(std::move(line));
    if (problems.empty()) {
        // The field check comes after this registration and only sees definitions that were read
        // without a problem.
        RegisterPlayContent();
        problems = CheckLevelSetsOnTheField(definition.LevelSetsData);
    }
    if (problems.empty() && curve) problems = CurveRule::Problems(DifficultyCurve::Measure(definition));
    return problems;
}

}  // namespace quobble
