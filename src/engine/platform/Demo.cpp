/*
 * Builds a small showcase scene entirely in code and loads it under a given build index. Helpers
 * draw the disc and rounded textures, compute the knock sound and the hexagon mesh, and create
 * blocks and UI rects. BuildDemo puts them together: a ball with a Rigidbody2D bounces between
 * blocks, and each hard enough contact reaches BounceSound, which plays the ball's AudioSource.
 * The button and the slider act on that same body through listeners holding Refs, so the ball is
 * built before the overlay.
 */
#include "engine/platform/Demo.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;

// A white disc with a soft edge, `size` texels across.
TexturePtr DiscTexture(int size) {
    Image image;
    image.width = image.height = size;
    // Every texel starts opaque white and only alpha is changed below, so filtering at the edge
    // does not mix in a dark colour.
    image.pixels.resize(static_cast<size_t>(size) * size * 4, 255);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measured from the texel's centre, hence the 0.5. Alpha falls from 1 to 0 over the
            // last texel inside the radius: at size 64, texel (63, 32) is about 31.504 from the
            // centre, leaving 0.496 and an alpha of 126.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            image.At(x, y)[3] = static_cast<uint8_t>(std::clamp(r - d, 0.0f, 1.0f) * 255);
        }
    return Texture::FromImage(std::move(image), "Disc");
}

// A white rounded rectangle whose corners a sliced image keeps: border = radius.
SpritePtr RoundedSprite(int radius) {
    // Two texels remain between the corners for slicing to stretch: radius 24 gives 50 texels, 24
    // + 2 + 24.
    const int size = radius * 2 + 2;
    Image image;
    image.width = image.height = size;
    image.pixels.resize(static_cast<size_t>(size) * size * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The nearest point of the inner square that the corner arcs are centred on. With
            // radius 24 it spans 24 to 26, so texel (0, 0) is measured from (24, 24), about 33.2
            // away, and becomes transparent, while a texel in the middle is at distance 0 and
            // stays opaque.
            const float cx = std::clamp(x + 0.5f, float(radius), float(size - radius));
            const float cy = std::clamp(y + 0.5f, float(radius), float(size - radius));
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            image.At(x, y)[3] = static_cast<uint8_t>(std::clamp(radius - d, 0.0f, 1.0f) * 255);
        }
    auto texture = Texture::FromImage(std::move(image), "Rounded");
    texture->mipmaps = false;
    auto sprite = Sprite::Create(texture);
    sprite->border = glm::vec4(static_cast<float>(radius));
    return sprite;
}

// A short knock: a falling sine with a quick decay.
std::shared_ptr<AudioClip> KnockClip() {
    // An eighth of a second; by then the decay has brought the level down to about 2%, so the cut
    // at the end is hardly heard.
    const int frames = AudioClip::frequency / 8;
    std::vector<float> samples(frames);
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / AudioClip::frequency;
        // A 2 ms fade-in, so that the sound does not start with a click.
        const float attack = std::min(1.0f, t / 0.002f);
        samples[i] = 0.6f * attack * std::exp(-t * 30) * std::sin(2 * kPi * (520 - 900 * t) * t);
    }
    return AudioClip::Create("Knock", std::move(samples), 1);
}

// Scaling by the frame time keeps the speed the same at any frame rate; a negative value turns the
// other way.
class Spinner : public Component {
public:
    float degreesPerSecond = 45;
    void Update() override { transform().Rotate({0, 0, degreesPerSecond * Time::deltaTime}); }
};

// Knocks on every bounce, louder and higher for harder hits.
class BounceSound : public Component {
public:
    void OnCollisionEnter2D(const Collision2D& collision) override {
        auto* source = GetComponent<AudioSource>();
        const float speed = glm::length(collision.relativeVelocity);
        // Contacts slower than 0.5 stay silent, so a ball that has nearly settled does not keep
        // knocking.
        if (!source || speed < 0.5f) return;
        // A hit at speed 4 plays at volume 0.5 and pitch 1.0. Volume is full from speed 8, and
        // pitch stops rising at 16.
        source->volume = std::min(1.0f, speed / 8);
        source->pitch = std::clamp(0.8f + speed / 20, 0.8f, 1.6f);
        source->Play();
    }
};

// The object's scale sets the size, and the collider is left at its defaults. No Rigidbody2D is
// added. The object is returned so that the caller can adjust it further, as the ledge does with
// its angle.
GameObject& Block(const char* name, glm::vec2 position, glm::vec2 size, Color color) {
    auto& o = GameObject::Create(name);
    o.transform().SetPosition({position, 0});
    o.transform().SetLocalScale({size, 1});
    auto& sr = o.AddComponent<SpriteRenderer>();
    sr.sprite = Sprite::Create(Texture::White(), 1.0f);
    sr.color = color;
    o.AddComponent<BoxCollider2D>();
    return o;
}

// A fan of six triangles around a white centre vertex, so each rim colour blends towards white in
// the middle. Colours are pushed together with vertices because the two lists must match one to
// one, seven entries each.
MeshPtr Hexagon() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Hexagon";
    mesh->vertices.push_back({0, 0, 0});
    mesh->colors.push_back({1, 1, 1, 1});
    const Color rainbow[6] = {{1, 0.3f, 0.3f, 1}, {1, 0.8f, 0.2f, 1}, {0.4f, 1, 0.3f, 1},
                              {0.2f, 0.9f, 1, 1}, {0.4f, 0.4f, 1, 1}, {1, 0.4f, 1, 1}};
    for (int i = 0; i < 6; ++i) {
        const float a = kPi / 3 * i;
        mesh->vertices.push_back({std::cos(a), std::sin(a), 0});
        mesh->colors.push_back(rainbow[i]);
    }
    // Rim vertices are 1 to 6, and the modulo closes the fan: the last triangle is 0, 6, 1.
    for (uint32_t i = 0; i < 6; ++i) mesh->triangles.insert(mesh->triangles.end(), {0, 1 + i, 1 + (i + 1) % 6});
    return mesh;
}

// Both anchors are set to the same point, so the rect does not stretch with its parent, and size
// and position are given relative to that one point.
ui::RectTransform& UiRect(const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    auto& rt = ui::RectTransform::Create(name, &parent);
    rt.SetAnchors(anchor, anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

// The text lives on its own child stretched over the parent, so it is centred on whatever rect it
// is given, such as the button.
ui::Text& Label(const char* name, Transform& parent, std::string text, float size) {
    auto& rt = ui::RectTransform::Create(name, &parent);
    rt.Stretch();
    auto& label = rt.gameObject().AddComponent<ui::Text>();
    label.SetText(std::move(text));
    label.fontSize = size;
    label.alignment = TextAnchor::MiddleCenter;
    return label;
}

void BuildDemo(Scene&) {
    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = 5;
    camera.backgroundColor = Color32(32, 40, 62);

    // The box the ball bounces in (the view is 5.6 units wide).
    const Color wall = Color32(70, 84, 120);
    // The floor stays above the button and the slider.
    Block("Floor", {0, -3.3f}, {5.6f, 0.4f}, wall);
    // The inner faces of the walls are at x = -2.6 and 2.6. Both walls reach down to y = -3.5, the
    // underside of the floor, so the corners have no gap.
    Block("Left Wall", {-2.7f, -0.2f}, {0.2f, 6.6f}, wall);
    Block("Right Wall", {2.7f, -0.2f}, {0.2f, 6.6f}, wall);
    // The negative angle tips the right end down, about 0.33 lower than the left, so the ball is
    // sent to the right.
    Block("Ledge", {-1.1f, -1.5f}, {1.6f, 0.2f}, Color32(255, 170, 60)).transform().SetEulerAngles({0, 0, -12});

    // Sprites: a row of spinning discs and squares.
    const TexturePtr disc = DiscTexture(64);
    // 64 texels at 64 to the unit make the disc one unit wide, so an object's scale is directly
    // its diameter.
    const SpritePtr discSprite = Sprite::Create(disc, 64.0f);
    const Color colours[5] = {Color32(255, 99, 99), Color32(255, 206, 84), Color32(120, 224, 143),
                              Color32(86, 204, 242), Color32(187, 107, 217)};
    // Positions run from x = -2 to 2 and speeds from 40 to 140 degrees per second. Even indices
    // are discs, odd ones squares.
    for (int i = 0; i < 5; ++i) {
        auto& o = GameObject::Create("Sprite");
        o.transform().SetPosition({-2.0f + i, 3.0f, 0});
        o.transform().SetLocalScale(glm::vec3(0.6f));
        auto& sr = o.AddComponent<SpriteRenderer>();
        sr.sprite = i % 2 ? Sprite::Create(Texture::White(), 1.0f) : discSprite;
        sr.color = colours[i];
        o.AddComponent<Spinner>().degreesPerSecond = 40.0f + 25.0f * i;
    }

    // A mesh with vertex colours.
    auto& hexagon = GameObject::Create("Hexagon");
    hexagon.transform().SetPosition({1.2f, 0.6f, 0});
    hexagon.transform().SetLocalScale(glm::vec3(0.8f));
    hexagon.AddComponent<MeshFilter>().SetSharedMesh(Hexagon());
    hexagon.AddComponent<MeshRenderer>();
    hexagon.AddComponent<Spinner>().degreesPerSecond = -30;

    // World text with a colour tag.
    auto& banner = GameObject::Create("Banner");
    banner.transform().SetPosition({-0.9f, 0.6f, 0});
    auto& text = banner.AddComponent<TextMesh>();
    text.text = "<color=#95ff5c>World</color>\ntext";
    text.fontSize = 4.5f;

    // The ball: physics, a trail and a knock on every bounce.
    auto& ball = GameObject::Create("Ball");
    ball.transform().SetPosition({-1.4f, 1.8f, 0});
    ball.transform().SetLocalScale(glm::vec3(0.7f));
    auto& ballSprite = ball.AddComponent<SpriteRenderer>();
    ballSprite.sprite = discSprite;
    ballSprite.color = Color32(255, 240, 200);
    // Above the trail's order of 1, so the ball is drawn over its own trail.
    ballSprite.sortingOrder = 2;
    auto& body = ball.AddComponent<Rigidbody2D>();
    // This works whether or not the body exists yet, as SetVelocity also stores the value.
    body.SetVelocity({2.2f, 0});
    auto& collider = ball.AddComponent<CircleCollider2D>();
    // Half the width of the one-unit disc sprite, so the collider matches what is drawn at the
    // object's scale.
    collider.SetRadius(0.5f);
    collider.SetMaterial({0.2f, 0.85f});
    auto& trail = ball.AddComponent<TrailRenderer>();
    trail.time = 0.6f;
    trail.startWidth = 0.5f;
    trail.endWidth = 0.0f;
    trail.startColor = Color32(255, 150, 80, 200);
    trail.endColor = Color32(255, 80, 120, 0);
    trail.sortingOrder = 1;
    auto& sound = ball.AddComponent<AudioSource>();
    sound.clip = KnockClip();
    // The clip is started by BounceSound alone, not when the scene begins.
    sound.playOnAwake = false;
    ball.AddComponent<BounceSound>();

    // The overlay: a title with a tag and a gradient, a button and a slider.
    auto& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<ui::Canvas>();
    Transform& canvas = canvasObject.transform();
    // One sprite serves the button, the track and the fill; slicing keeps its corners round at
    // their different sizes.
    const SpritePtr rounded = RoundedSprite(24);

    auto& title = UiRect("Title", canvas, {0.5f, 1}, {0, -130}, {1000, 160});
    auto& titleText = Label("Text", title.transform(), "<color=#95ff5c>Platform</color> showcase", 84);
    titleText.fontStyle = ui::Text::FontStyle::Bold;
    titleText.gradient = TextGradient{{1, 1, 1, 1}, {1, 1, 1, 1}, {0.7f, 0.8f, 1, 1}, {0.7f, 0.8f, 1, 1}};

    auto& buttonRect = UiRect("Bounce Button", canvas, {0.5f, 0}, {-230, 150}, {380, 140});
    auto& buttonImage = buttonRect.gameObject().AddComponent<ui::Image>();
    buttonImage.sprite = rounded;
    buttonImage.type = ui::Image::Type::Sliced;
    buttonImage.color = Color32(255, 170, 60);
    auto& button = buttonRect.gameObject().AddComponent<ui::Button>();
    Label("Text", buttonRect.transform(), "BOUNCE", 60).color = Color32(40, 30, 20);
    // The listener runs long after this function has returned, so it holds a Ref and checks it on
    // each click. With the default mass of 1 the impulse adds 6 units per second upwards.
    button.onClick.AddListener([ballRef = Ref<Rigidbody2D>(&body)] {
        if (Rigidbody2D* b = ballRef.Get()) b->AddForce({0, 6}, ForceMode2D::Impulse);
    });

    auto& sliderRect = UiRect("Gravity Slider", canvas, {0.5f, 0}, {230, 150}, {380, 60});
    auto& track = sliderRect.gameObject().AddComponent<ui::Image>();
    track.sprite = rounded;
    track.type = ui::Image::Type::Sliced;
    track.color = Color32(70, 84, 120);
    auto& fill = ui::RectTransform::Create("Fill", &sliderRect.transform());
    auto& fillImage = fill.gameObject().AddComponent<ui::Image>();
    fillImage.sprite = rounded;
    fillImage.type = ui::Image::Type::Sliced;
    fillImage.color = Color32(120, 224, 143);
    // No size of its own, so the anchors alone decide how much of the track is filled.
    fill.SetSizeDelta({0, 0});
    auto& handleArea = ui::RectTransform::Create("Handle Area", &sliderRect.transform());
    handleArea.Stretch();
    auto& handle = ui::RectTransform::Create("Handle", &handleArea.transform());
    handle.SetSizeDelta({70, 10});  // the anchors give it the track's height
    auto& handleImage = handle.gameObject().AddComponent<ui::Image>();
    handleImage.sprite = Sprite::Create(disc);
    auto& slider = sliderRect.gameObject().AddComponent<ui::Slider>();
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    slider.maxValue = 2;
    // The starting value agrees with the body's default gravity scale of 1 and with the label's
    // initial text, so no notification is needed.
    slider.SetValueWithoutNotify(1);
    auto& sliderLabel = UiRect("Label", sliderRect.transform(), {0.5f, 1}, {0, 50}, {380, 60});
    auto& gravityText = Label("Text", sliderLabel.transform(), "gravity 1.0", 44);
    // The two Refs are checked separately, so the label still follows the slider if the ball is
    // gone. At 0.5 the ball gets half the gravity and the label reads "gravity 0.5".
    slider.onValueChanged.AddListener([bodyRef = Ref<Rigidbody2D>(&body), textRef = Ref<ui::Text>(&gravityText)](float v) {
        if (Rigidbody2D* b = bodyRef.Get()) b->SetGravityScale(v);
        if (ui::Text* t = textRef.Get()) t->SetText(fmt::format("gravity {:.1f}", v));
    });
}

}  // namespace

void LoadPlatformDemo(int buildIndex) {
    // Registration has to come first, since LoadScene is given only the index. BuildDemo is handed
    // over as a callback, not called here.
    SceneManager::Register(buildIndex, "PlatformDemo", BuildDemo);
    SceneManager::LoadScene(buildIndex);
}

}  // namespace engine
