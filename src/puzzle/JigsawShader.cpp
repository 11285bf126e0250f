#include "puzzle/JigsawShader.h"

#include <glm/glm.hpp>

namespace quobble::JigsawShader {
namespace {

// The piece outline, written once in the common ground of GLSL and C++ with glm, so that the GPU
// and the CPU cut the same shape. Distances are in cells, negative inside; t runs along an edge
// from its middle, m across it, outwards from the piece.
#define QUOBBLE_JIGSAW_SHAPE                                                                       \
    const float TabNeck = 0.075f;   /* half width of the neck */                                   \
    const float TabCentre = 0.2f;   /* the head's centre beyond the edge */                        \
    const float TabHead = 0.13f;    /* the head's radius */                                        \
    const float TabFillet = 0.06f;  /* rounding where the neck meets the edge */                   \
    float SmoothMin(float a, float b, float k) {                                                   \
        float h = max(k - abs(a - b), 0.0f) / k;                                                   \
        return min(a, b) - h * h * k * 0.25f;                                                      \
    }                                                                                              \
    /* A tab and the side of the cell it grows from. */                                            \
    float TabField(float t, float m) {                                                             \
        float head = length(vec2(t, m - TabCentre)) - TabHead;                                     \
        float neck = max(abs(t) - TabNeck, m - TabCentre);                                         \
        return SmoothMin(m, min(head, neck), TabFillet);                                           \
    }                                                                                              \
    /* 2 a straight border, 1 a tab, 0 a blank: the neighbour's tab cut out of this side. */       \
    float EdgeField(float code, float t, float m) {                                                \
        if (code > 1.5f) return m;                                                                 \
        if (code > 0.5f) return TabField(t, m);                                                    \
        return -TabField(t, -m);                                                                   \
    }                                                                                              \
    /* p: cells from the piece's own cell, which spans 0..1; codes: left, right, top, bottom. */   \
    float PieceField(vec2 p, vec4 codes) {                                                         \
        float left = EdgeField(codes.x, p.y - 0.5f, -p.x);                                         \
        float right = EdgeField(codes.y, p.y - 0.5f, p.x - 1.0f);                                  \
        float top = EdgeField(codes.z, p.x - 0.5f, p.y - 1.0f);                                    \
        float bottom = EdgeField(codes.w, p.x - 0.5f, -p.y);                                       \
        return max(max(left, right), max(top, bottom));                                            \
    }

#define QUOBBLE_STRINGIFY(...) #__VA_ARGS__
#define QUOBBLE_SOURCE(...) QUOBBLE_STRINGIFY(__VA_ARGS__)

namespace cpu {
using namespace glm;
QUOBBLE_JIGSAW_SHAPE
}  // namespace cpu

const char* const kShapeSource = QUOBBLE_SOURCE(QUOBBLE_JIGSAW_SHAPE);

// The picture is sampled before anything is discarded, so its mipmap level stays well defined.
// A hard edge claims the points right on the outline for both neighbours: the same picture drawn
// twice there, never a gap.
const char* const kFragment = R"(
in vec4 vColor;
in vec2 vUV0;
in vec2 vUV1;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec4 uShape;
out vec4 fragColor;
void main() {
    vec4 picture = mix(vec4(1.0), texture(uMainTex, vUV0), uShape.x);
    float d = PieceField(vUV1 * 3.0 - 1.0, vColor) - uShape.w;
    float pixel = max(fwidth(d), 1e-5);
    float coverage;
    if (uShape.z > 0.0) {
        coverage = 1.0 - smoothstep(-uShape.z, uShape.z, d);
    } else if (uShape.y > 0.0) {
        coverage = smoothstep(-uShape.y - pixel, -uShape.y, d) * (1.0 - smoothstep(0.0, pixel, d));
    } else {
        coverage = d < 1e-4 ? 1.0 : 0.0;
    }
    if (coverage <= 0.0) discard;
    fragColor = picture * uColor * vec4(1.0, 1.0, 1.0, coverage);
}
)";

}  // namespace

const engine::ShaderPtr& Get() {
    static const engine::ShaderPtr shader = engine::Shader::Create("Jigsaw", std::string(kShapeSource) + kFragment);
    return shader;
}

engine::MaterialPtr CreateMaterial(std::string name, Shape shape, engine::Color color) {
    auto material = engine::Material::Create(std::move(name), Get());
    material->color = color;
    material->SetVector("uShape", {shape.picture, shape.band, shape.softness, shape.grow});
    return material;
}

float PieceDistance(glm::vec2 local, glm::vec4 edgeCodes) { return cpu::PieceField(local, edgeCodes); }

float OutlineReach() { return cpu::TabCentre + cpu::TabHead; }

}  // namespace quobble::JigsawShader
