/*
 * Packs shader sources into a shared object without compiling them, and supplies the standard
 * vertex stage as text.
 */
#include "engine/render/Shader.h"

namespace engine {

ShaderPtr Shader::Create(std::string name, std::string fragmentSource, std::string vertexSource) {
    auto shader = std::make_shared<Shader>();
    shader->name = std::move(name);
    shader->fragmentSource = std::move(fragmentSource);
    shader->vertexSource = std::move(vertexSource);
    return shader;
}

const char* StandardVertexSource() {
    // The literal has static storage, so the pointer stays valid and the caller must not free it.
    return R"(
in vec3 aPosition;
in vec4 aColor;
in vec2 aUV0;
in vec2 aUV1;
uniform mat4 uViewProjection;
uniform vec4 uMainTexST;
out vec4 vColor;
out vec2 vUV0;
out vec2 vUV1;
void main() {
    vColor = aColor;
    vUV0 = aUV0 * uMainTexST.xy + uMainTexST.zw;
    vUV1 = aUV1;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
}

}  // namespace engine
