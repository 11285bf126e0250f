#pragma once
#include <memory>
#include <string>

namespace engine {

// A GPU program for materials that need their own look (the jigsaw pieces). Sources are written
// without a #version line: the backend adds "#version 330 core" on desktop and "#version 300 es"
// with "precision highp float;" on GLES, so write code valid in both.
//
// Vertex inputs (world-space positions; the renderer transforms on the CPU to batch):
//   in vec3 aPosition; in vec4 aColor; in vec2 aUV0; in vec2 aUV1;
// Uniforms every program may declare:
//   uniform mat4 uViewProjection; uniform sampler2D uMainTex;
//   uniform vec4 uColor;       // Material::color
//   uniform vec4 uMainTexST;   // xy = Material::mainTextureScale, zw = Material::mainTextureOffset
//   uniform float uTime;       // Time::time
//   plus any vec4 set with Material::SetVector/SetColor/SetFloat under the same name.
// The standard vertex stage passes: out vec4 vColor; out vec2 vUV0; out vec2 vUV1; with vUV0
// already scaled and offset by uMainTexST and vColor the raw vertex colour (not clamped: mesh
// colours may carry codes above 1). The fragment stage writes: out vec4 fragColor;
struct Shader {
    std::string name;
    std::string vertexSource;    // empty: the standard vertex stage above
    std::string fragmentSource;

    static std::shared_ptr<Shader> Create(std::string name, std::string fragmentSource,
                                          std::string vertexSource = {});
    // Backend bookkeeping: the compiled program; a failed compile logs once and draws nothing.
    std::shared_ptr<void> gpuHandle;
};

using ShaderPtr = std::shared_ptr<Shader>;

// The standard vertex stage, for custom shaders that want to extend it.
const char* StandardVertexSource();

}  // namespace engine
