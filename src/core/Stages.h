/*
 * Plain data types for stages: rows of numbers gathered into a sheet table, and a separate look
 * record that the table does not refer to.
 */
#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace quobble {

// Older stage tables, declared for the data they carry; no operation reads them.
struct StagesData {
    int stage = 0;
    int startinglevel = 0;

    // Returns the field itself, so a write through it changes the row; a const row gives a copy.
    int& Stage() { return stage; }
    int Stage() const { return stage; }
    int& Startinglevel() { return startinglevel; }
    int Startinglevel() const { return startinglevel; }
};

struct Stages {
    std::string SheetName;
    std::string WorksheetName;
    std::vector<StagesData> dataArray;
};

struct StageData {
    std::string Name;
    std::string Sprite;
    glm::vec4 SkyColor{1.0f};
    glm::vec4 WallsColor{1.0f};
    glm::vec4 ObstaclesColor{1.0f};
    std::string WallsTexture;
    std::string ObstaclesTexture;
    std::string SunName;
    glm::vec3 SunPos{0.0f};
    float SunScale = 1.0f;
};

}  // namespace quobble
