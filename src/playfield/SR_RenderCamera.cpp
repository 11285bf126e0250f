/*
 * Polls the key once a frame and requests a capture under one fixed file name.
 */
#include "playfield/SR_RenderCamera.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"

namespace quobble {

void SR_RenderCamera::Update() {
    if (!engine::Input::GetKey(engine::KeyCode::A)) return;
    engine::CaptureScreenshot(FileName, 3);
    engine::LogInfo("truu");
}

}  // namespace quobble
