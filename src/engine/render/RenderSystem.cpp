/*
 * Turns the loaded scenes into a frame and hands it to a backend when it differs from the one
 * drawn last. Render walks the objects into a DrawList of sortable units, sorts the units for each
 * camera, and merges their items into the batches of render passes, with the overlay canvases as a
 * final pass. Frame holds these working buffers between calls, together with a copy of the last
 * drawn geometry and state. ChangedArea compares the two, and RememberDrawn must follow each draw
 * in Render so that the copy matches what the GPU drew. Screenshots are requested first and
 * written at the end of a Render that draws.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <numeric>
#include <typeinfo>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// Set by Install and cleared by the destructor of the system it points to, so it is null before
// the first Install.
RenderSystem* current = nullptr;
// Marks the units of overlay canvases, which no camera draws.
const int kOverlayMarker = 0;

// What the frame needs to know of a component. A dynamic_cast per component and frame is the
// biggest cost of walking the scene, so the answer is kept per type, and noted on the component.
enum class Kind : uint8_t { Other, Renderer, Graphic, Canvas, CanvasGroup, Camera };

// Zero in renderKind means not yet asked, so the kind is stored plus one: Renderer, 1, is noted as
// 2. The tests run in order, so a type that is both a Renderer and a Graphic counts as a Renderer.
Kind KindOf(Component& c) {
    if (c.renderKind) return static_cast<Kind>(c.renderKind - 1);
    static std::unordered_map<const std::type_info*, Kind> kinds;
    const std::type_info* type = &typeid(c);
    auto it = kinds.find(type);
    if (it == kinds.end()) {
        Kind kind = Kind::Other;
        if (dynamic_cast<Renderer*>(&c)) kind = Kind::Renderer;
        else if (dynamic_cast<ui::Graphic*>(&c)) kind = Kind::Graphic;
        else if (dynamic_cast<ui::Canvas*>(&c)) kind = Kind::Canvas;
        else if (dynamic_cast<ui::CanvasGroup*>(&c)) kind = Kind::CanvasGroup;
        else if (dynamic_cast<Camera*>(&c)) kind = Kind::Camera;
        it = kinds.emplace(type, kind).first;
    }
    c.renderKind = static_cast<uint8_t>(static_cast<uint8_t>(it->second) + 1);
    return it->second;
}

bool Drawable(const Component& c) { return c.IsAlive() && c.enabled(); }

}  // namespace

struct RenderSystem::Frame {
    DrawList list;
    FrameData data;
    std::vector<ui::Canvas*> overlays;
    std::vector<Camera*> cameras;
    std::vector<uint32_t> itemsByUnit;   // item indices grouped by unit
    std::vector<uint32_t> unitItemStart;  // first entry in itemsByUnit of each unit (+ end)
    int drawn = 0;
    // What the GPU last drew: an unchanged frame stays on screen, and a backend that keeps its
    // frame redraws only the part that changed.
    std::vector<Vertex> lastVertices;
    // The batches in lastPasses index into lastIndices, and those into lastVertices, so the three
    // must be replaced together.
    std::vector<uint32_t> lastIndices;
    std::vector<RenderPass> lastPasses;
    // Everything besides the geometry that decides the pixels: the frame's and the passes' own,
    // then each batch's (material, texture), batchEnd[i] being where batch i's ends.
    struct State {
        std::vector<uint64_t> frame, batches;
        // Batches are numbered through all passes without a restart; animates uses the same
        // numbers.
        std::vector<uint32_t> batchEnd;
        std::vector<bool> animates;  // its shader moves by itself: the batch changes every frame
    } state, lastState;

    void Visit(GameObject& object);
    void CollectState();
    // The part of the screen where this frame differs from the one drawn last: empty when it does
    // nowhere, nullopt for all of it (`wholeOnly`: as soon as it differs anywhere).
    std::optional<PixelBox> ChangedArea(bool wholeOnly) const;
    bool SameBatchState(size_t batch) const;
    void RememberDrawn();
    // `parentToWorld` is the parent's localToWorldMatrix: handed down the tree, every object's
    // matrix is one product instead of a walk up to the root.
    void VisitCanvasTree(GameObject& object, bool overlay, float alpha, float scale, const glm::mat4& parentToWorld);
    void VisitCanvasTree(GameObject& object, bool overlay, float alpha, float scale);
    void DrawRenderer(Renderer& renderer, bool ownUnit);
    void GroupItemsByUnit();
    void AddBatches(RenderPass& pass, const std::vector<uint32_t>& units);
};

// Flattens the state into plain words so that two frames compare as arrays. The frame part has 4
// words, then 26 per pass including its batch count, so equal frame parts also mean the same
// passes with the same number of batches.
void RenderSystem::Frame::CollectState() {
    state.frame.clear();
    state.batches.clear();
    state.batchEnd.clear();
    state.animates.clear();
    std::vector<uint64_t>* into = &state.frame;
    // Captures the pointer by reference, so add follows each switch between the frame's words and
    // the batches'. Floats are kept by their bits: a NaN equals itself, and 0 differs from -0.
    const auto add = [&into](float v) { into->push_back(std::bit_cast<uint32_t>(v)); };
    // Width in the upper half, height in the lower. The cast to uint32_t stops a negative height
    // from spreading its sign bits over the width.
    state.frame.push_back(static_cast<uint64_t>(data.screenWidth) << 32 | static_cast<uint32_t>(data.screenHeight));
    for (float v : {data.barColor.r, data.barColor.g, data.barColor.b}) add(v);
    for (const RenderPass& pass : data.passes) {
        into = &state.frame;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) add(pass.viewProjection[c][r]);
        for (int i = 0; i < 4; ++i) add(pass.viewport[i]);
        state.frame.push_back(pass.clear);
        for (float v : {pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, pass.clearColor.a}) add(v);
        // ChangedArea relies on this count when it indexes the last frame's batches without a
        // check of its own.
        state.frame.push_back(pass.batches.size());
        into = &state.batches;
        for (const DrawBatch& b : pass.batches) {
            const Material& m = *b.material;
            state.batches.push_back(m.id());
            state.batches.push_back(reinterpret_cast<uintptr_t>(m.shader.get()));
            // A plain text search: uTime anywhere in the fragment source makes the batch count as
            // changed in every frame, even with equal geometry and state.
            state.animates.push_back(m.shader && m.shader->fragmentSource.find("uTime") != std::string::npos);
            for (float v : {m.color.r, m.color.g, m.color.b, m.color.a, m.mainTextureOffset.x, m.mainTextureOffset.y,
                            m.mainTextureScale.x, m.mainTextureScale.y})
                add(v);
            state.batches.push_back(m.additive);
            // The map iterates in name order, so the same uniforms give the same words whatever
            // order they were set in.
            for (const auto& [name, value] : m.vectors()) {
                state.batches.push_back(std::hash<std::string>{}(name));
                for (int i = 0; i < 4; ++i) add(value[i]);
            }
            // A batch without a texture is three words shorter: 11 instead of 14 when it has no
            // extra uniforms. SameBatchState sees the difference by length.
            if (b.texture) {
                state.batches.push_back(b.texture->id());
                state.batches.push_back(b.texture->revision());
                state.batches.push_back(static_cast<uint64_t>(b.texture->filterMode) << 8 |
                                        static_cast<uint64_t>(b.texture->wrapMode) << 4 | b.texture->mipmaps);
            }
            state.batchEnd.push_back(static_cast<uint32_t>(state.batches.size()));
        }
    }
}

// A batch's words start where the previous batch's end: with batchEnd {11, 25}, batch 1 has words
// 11 to 24. Lengths are compared first, so std::equal does not run past the last frame's range.
// The batch number must exist in both states.
bool RenderSystem::Frame::SameBatchState(size_t batch) const {
    const uint32_t begin = batch ? state.batchEnd[batch - 1] : 0, end = state.batchEnd[batch];
    const uint32_t lastBegin = batch ? lastState.batchEnd[batch - 1] : 0, lastEnd = lastState.batchEnd[batch];
    return end - begin == lastEnd - lastBegin &&
           std::equal(state.batches.begin() + begin, state.batches.begin() + end, lastState.batches.begin() + lastBegin);
}

namespace {

// The pixels a triangle of `pass` can touch, with a margin for how edges round; nullopt when a
// corner lies behind the camera or nowhere.
std::optional<PixelBox> TriangleBox(const RenderPass& pass, const Vertex& a, const Vertex& b, const Vertex& c) {
    // Starts inside out, so that the first corner sets both ends.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vertex* v : {&a, &b, &c}) {
        const glm::vec4 clip = pass.viewProjection * glm::vec4(v->position, 1.0f);
        // Written as a negation so that a NaN fails too. Dividing by a w of zero or less would
        // give a point that does not bound the visible part of the triangle.
        if (!(clip.w > 0.0f)) return std::nullopt;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        // Maps -1..1 onto the viewport: with x = 0 and width 1080, an ndc x of -0.5 becomes pixel
        // 270.
        const glm::vec2 pixel = glm::vec2(pass.viewport) + (ndc * 0.5f + 0.5f) * glm::vec2(pass.viewport.z, pass.viewport.w);
        if (!std::isfinite(pixel.x) || !std::isfinite(pixel.y)) return std::nullopt;
        lo = glm::min(lo, pixel);
        hi = glm::max(hi, pixel);
    }
    constexpr float kMargin = 2;
    // Converting a float outside int's range is undefined, so far-off corners are clamped before
    // the casts. With the margin, a span of 100.4 to 200.2 becomes 98 to 203.
    const glm::vec2 limit(1e6f);
    lo = glm::clamp(glm::floor(lo) - kMargin, -limit, limit);
    hi = glm::clamp(glm::ceil(hi) + kMargin, -limit, limit);
    const PixelBox viewport{static_cast<int>(pass.viewport.x), static_cast<int>(pass.viewport.y),
                            static_cast<int>(pass.viewport.x + pass.viewport.z), static_cast<int>(pass.viewport.y + pass.viewport.w)};
    // A triangle wholly outside the viewport ends up with an empty box, which PixelBox::Add
    // ignores.
    return PixelBox{static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x), static_cast<int>(hi.y)}.Within(viewport);
}

}  // namespace

// Walks both frames batch by batch and triangle by triangle, and joins the boxes of what differs.
// A moved triangle adds its old place as well as its new one, since the pixels it left must be
// redrawn too.
std::optional<PixelBox> RenderSystem::Frame::ChangedArea(bool wholeOnly) const {
    // Also what makes the indexing below valid, as equal words mean the same passes and batch
    // counts. Before the first draw lastState is empty, so the answer is the whole screen.
    if (state.frame != lastState.frame) return std::nullopt;
    const std::vector<Vertex>& vertices = *data.vertices;
    const auto triangle = [](const RenderPass& pass, const std::vector<Vertex>& from, const std::vector<uint32_t>& indices,
                             uint32_t first) { return TriangleBox(pass, from[indices[first]], from[indices[first + 1]], from[indices[first + 2]]); };
    PixelBox changed;
    size_t batch = 0;
    for (size_t p = 0; p < data.passes.size(); ++p) {
        const RenderPass& pass = data.passes[p];
        for (size_t i = 0; i < pass.batches.size(); ++i, ++batch) {
            const DrawBatch& now = pass.batches[i];
            const DrawBatch& was = lastPasses[p].batches[i];
            // An equal index count is part of sameState, so the vertex comparison below stays
            // within both batches.
            const bool sameState = !state.animates[batch] && now.indexCount == was.indexCount && SameBatchState(batch);
            if (!sameState && wholeOnly) return std::nullopt;
            // Runs to the longer of the two: with 6 indices now and 12 before, the triangles at 6
            // and 9 exist in the old frame alone and add just their old boxes.
            for (uint32_t t = 0; t < std::max(now.indexCount, was.indexCount); t += 3) {
                const uint32_t n = now.firstIndex + t, w = was.firstIndex + t;
                if (sameState) {
                    bool same = true;
                    // Compares the vertices the indices lead to, not the indices: those shift
                    // whenever something earlier in the list gains or loses vertices, though this
                    // triangle looks the same.
                    for (int k = 0; k < 3 && same; ++k)
                        same = std::memcmp(&vertices[data.indices[n + k]], &lastVertices[lastIndices[w + k]], sizeof(Vertex)) == 0;
                    if (same) continue;
                    if (wholeOnly) return std::nullopt;
                }
                // The current pass serves for the old triangle as well, because its matrix and
                // viewport were found equal above. A side that has no such triangle gives an empty
                // box.
                for (const auto& box : {t < now.indexCount ? triangle(pass, vertices, data.indices, n) : PixelBox{},
                                        t < was.indexCount ? triangle(pass, lastVertices, lastIndices, w) : PixelBox{}}) {
                    // One triangle that cannot be bounded makes the whole screen count as changed.
                    if (!box) return std::nullopt;
                    changed.Add(*box);
                }
            }
        }
    }
    return changed;
}

// Called after the draw, and not for a frame that was skipped, so that the next comparison is
// against what was really drawn. The list receives the older vertex buffer in exchange, which the
// next Render clears.
void RenderSystem::Frame::RememberDrawn() {
    // The vertices move instead of being copied; the frame reads them where they went.
    list.SwapVertices(lastVertices);
    // Without this, the statistics, an offscreen capture and ReadLastFrame would read the older
    // vertices that the swap put into the list.
    data.vertices = &lastVertices;
    // Copied, not moved: the frame's indices and passes are still needed for statistics, captures
    // and a redraw.
    lastIndices = data.indices;
    lastPasses = data.passes;
    std::swap(lastState, state);  // made again from nothing next frame
}

// With ownUnit the renderer gets a sort key of its own; without it, its items join the unit that
// is already open, as in an overlay canvas.
void RenderSystem::Frame::DrawRenderer(Renderer& renderer, bool ownUnit) {
    if (ownUnit) {
        DrawList::Unit unit;
        unit.sortingLayer = renderer.sortingLayer;
        unit.sortingOrder = renderer.sortingOrder;
        unit.position = renderer.transform().position();
        // The mask keeps the shift below 32, beyond which it is undefined; layer 33 shares the bit
        // of layer 1.
        unit.layerBit = 1u << (renderer.gameObject().layer & 31);
        list.BeginUnit(unit);
    }
    renderer.Draw(list);
    if (ownUnit) list.EndUnit();
    ++drawn;
}

// Handles objects outside canvases. All components are looked at before anything is drawn, since a
// canvas takes over the whole object wherever it stands in the list. An inactive object hides its
// subtree, cameras included. Under a disabled canvas the walk goes on as usual, but graphics are
// not drawn because this method passes over them.
void RenderSystem::Frame::Visit(GameObject& object) {
    if (!object.activeSelf()) return;
    ui::Canvas* canvas = nullptr;
    const auto& components = object.components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (!Drawable(c)) continue;
        const Kind kind = KindOf(c);
        if (kind == Kind::Canvas && !canvas) canvas = static_cast<ui::Canvas*>(&c);
        if (kind == Kind::Camera) cameras.push_back(static_cast<Camera*>(&c));
    }
    if (canvas) {
        if (canvas->renderMode == ui::Canvas::RenderMode::ScreenSpaceOverlay) {
            // Put off until all scenes are walked, because overlays are sorted among themselves
            // first.
            overlays.push_back(canvas);
            return;
        }
        canvas->UpdateLayout();
        DrawList::Unit unit;
        unit.sortingLayer = canvas->sortingLayer;
        unit.sortingOrder = canvas->sortingOrder;
        unit.position = object.transform().position();
        unit.layerBit = 1u << (object.layer & 31);
        // A unit without a camera is open to every camera whose culling mask has its layer.
        if (canvas->renderMode == ui::Canvas::RenderMode::ScreenSpaceCamera) unit.camera = canvas->eventCamera();
        // Stays open during the canvas walk, where a renderer opens a unit of its own inside it,
        // so BeginUnit and EndUnit have to nest.
        list.BeginUnit(unit);
        VisitCanvasTree(object, false, 1, canvas->scaleFactor());
        list.EndUnit();
        // The canvas walk has covered the children. It takes no notice of cameras or further
        // canvases below, so a nested canvas is drawn as part of this one.
        return;
    }
    for (size_t i = 0; i < components.size(); ++i)
        if (Component& c = *components[i]; Drawable(c) && KindOf(c) == Kind::Renderer)
            DrawRenderer(static_cast<Renderer&>(c), true);
    for (Transform* child : object.transform().children()) Visit(child->gameObject());
}

// The entry point for a canvas: walks up to the root once for the parent's matrix, as a canvas
// need not be a root object.
void RenderSystem::Frame::VisitCanvasTree(GameObject& object, bool overlay, float alpha, float scale) {
    const Transform* parent = object.transform().parent();
    VisitCanvasTree(object, overlay, alpha, scale, parent ? parent->localToWorldMatrix() : glm::mat4(1.0f));
}

// Depth first, parents before children and siblings in order, which is the order in which graphics
// enter the unit. Alpha and scale are passed by value, so a group fades its own subtree and not
// its siblings.
void RenderSystem::Frame::VisitCanvasTree(GameObject& object, bool overlay, float alpha, float scale,
                                          const glm::mat4& parentToWorld) {
    if (!object.activeSelf()) return;
    // The product Transform::localToWorldMatrix takes, one level at a time.
    const Transform& t = object.transform();
    const glm::mat4 toWorld = t.parent() ? parentToWorld * t.localMatrix() : t.localMatrix();
    // The groups first: they fade everything on this object and below.
    const auto& components = object.components();
    bool groupsDone = false;
    for (size_t i = 0; i < components.size() && !groupsDone; ++i)
        if (Component& c = *components[i]; Drawable(c) && KindOf(c) == Kind::CanvasGroup) {
            const auto& group = static_cast<ui::CanvasGroup&>(c);
            // With 0.8 from above, a group of 0.5 gives 0.4. If the next group has 0.9 and ignores
            // its parents, the result is 0.9 and later groups on this object no longer count.
            alpha = group.ignoreParentGroups ? group.alpha : alpha * group.alpha;
            groupsDone = group.ignoreParentGroups;
        }
    for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (!Drawable(c)) continue;
        const Kind kind = KindOf(c);
        if (kind == Kind::Graphic) {
            auto& g = static_cast<ui::Graphic&>(c);
            // Context and transform are set anew before each Populate, so nothing carries over
            // from what was drawn before.
            g.SetDrawContext({alpha, scale});
            list.SetTransform(toWorld);
            g.Populate(list);
            ++drawn;
        } else if (kind == Kind::Renderer) {
            // In an overlay the canvas's order is the drawing order; with the world it sorts.
            DrawRenderer(static_cast<Renderer&>(c), !overlay);
        }
    }
    for (Transform* child : object.transform().children())
        VisitCanvasTree(child->gameObject(), overlay, alpha, scale, toWorld);
}

// A counting sort that keeps the items' order within a unit. Items of units 0, 1, 0 are counted as
// {0, 2, 1}, summed to the starts {0, 2, 3}, and grouped as {0, 2, 1}. AddBatches needs the
// result, so this runs after the last unit is closed.
void RenderSystem::Frame::GroupItemsByUnit() {
    const auto& items = list.items();
    const size_t unitCount = list.units().size();
    unitItemStart.assign(unitCount + 1, 0);
    for (const auto& item : items) ++unitItemStart[item.unit + 1];
    std::partial_sum(unitItemStart.begin(), unitItemStart.end(), unitItemStart.begin());
    itemsByUnit.resize(items.size());
    // A moving copy of the starts, as unitItemStart itself must survive for AddBatches; the end
    // entry is left out.
    std::vector<uint32_t> fill(unitItemStart.begin(), unitItemStart.end() - 1);
    for (uint32_t i = 0; i < items.size(); ++i) itemsByUnit[fill[items[i].unit]++] = i;
}

// Copies the indices in drawing order, so a unit seen by two cameras is copied twice. Items merge
// with the batch just before them and no other, which keeps the order: 6 indices each of materials
// A, A, B, A with one texture give batches of 12, 6 and 6.
void RenderSystem::Frame::AddBatches(RenderPass& pass, const std::vector<uint32_t>& units) {
    const auto& items = list.items();
    const auto& indices = list.indices();
    for (uint32_t u : units)
        for (uint32_t k = unitItemStart[u]; k < unitItemStart[u + 1]; ++k) {
            const DrawList::Item& item = items[itemsByUnit[k]];
            const uint32_t first = static_cast<uint32_t>(data.indices.size());
            data.indices.insert(data.indices.end(), indices.begin() + item.firstIndex,
                                indices.begin() + item.firstIndex + item.indexCount);
            // Growing the count is enough, because data.indices is only appended to and this
            // item's indices directly follow the batch's.
            if (!pass.batches.empty() && pass.batches.back().material == item.material &&
                pass.batches.back().texture == item.texture)
                pass.batches.back().indexCount += item.indexCount;
            else
                pass.batches.push_back({item.material, item.texture, first, item.indexCount});
        }
}

void NullBackend::DrawFrame(const FrameData& frame) {
    // What the GL backend does once a texture is uploaded: it is drawn from the GPU's copy.
    for (const RenderPass& pass : frame.passes)
        for (const DrawBatch& batch : pass.batches)
            if (batch.texture) const_cast<Texture*>(batch.texture)->ReleasePixels();
}

RenderSystem* RenderSystem::Instance() { return current; }

std::unique_ptr<RenderSystem> RenderSystem::CreateNull() {
    return std::make_unique<RenderSystem>(std::make_unique<NullBackend>());
}

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend)
    : backend_(std::move(backend)), frame_(std::make_unique<Frame>()) {}

// Another system may have been installed since, and current must then stay with that one.
RenderSystem::~RenderSystem() {
    if (installed_) Engine::Instance().RemoveSystem(this);
    if (current == this) current = nullptr;
}

// The engine and current get a plain pointer, which the destructor takes back.
void RenderSystem::Install() {
    Engine::Instance().AddSystem(this);
    installed_ = true;
    current = this;
}

bool RenderSystem::hasPixels() const { return backend_->hasPixels(); }

// Rebuilds the whole frame on the CPU each time; what an unchanged screen saves is the backend's
// work.
void RenderSystem::Render() {
    // A screenshot request stays pending through this return and is served once drawing resumes.
    if (!drawing_) {
        drewLastFrame_ = false;
        redraw_ = true;  // the window shows nothing of ours once it comes back
        return;
    }
    Frame& f = *frame_;
    f.list.Clear();
    f.overlays.clear();
    f.cameras.clear();
    f.drawn = 0;
    f.data.indices.clear();
    f.data.passes.clear();
    f.data.screenWidth = Screen::width;
    f.data.screenHeight = Screen::height;
    // RememberDrawn left this pointing at lastVertices. Without the reset, ChangedArea would
    // compare the last frame with itself and miss every moved vertex.
    f.data.vertices = &f.list.vertices();

    for (Scene* scene : Engine::Instance().LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            if (!root->isDestroyed()) f.Visit(*root);

    // Overlays last, in their order, as one unit each that no camera draws.
    std::stable_sort(f.overlays.begin(), f.overlays.end(),
                     [](const ui::Canvas* a, const ui::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<uint32_t> overlayUnits;
    for (ui::Canvas* canvas : f.overlays) {
        DrawList::Unit unit;
        unit.camera = &kOverlayMarker;
        // Read before BeginUnit, when the number of units is the index the new one will get.
        overlayUnits.push_back(static_cast<uint32_t>(f.list.units().size()));
        canvas->UpdateLayout();
        f.list.BeginUnit(unit);
        f.VisitCanvasTree(canvas->gameObject(), true, 1, canvas->scaleFactor());
        f.list.EndUnit();
    }
    f.GroupItemsByUnit();

    std::vector<Camera*>& cameras = f.cameras;
    // Passes draw in this order, so a camera of greater depth draws over the others; equal depths
    // keep the order of the scene walk.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    f.data.barColor = Colors::black;
    // Comes after the sort by depth: if the camera at depth -1 does not clear to a colour and the
    // one at 0 does, the bars take the colour of the second.
    for (const Camera* camera : cameras)
        if (camera->clearFlags == Camera::ClearFlags::SolidColor) {
            f.data.barColor = camera->backgroundColor;
            f.data.barColor.a = 1;
            break;
        }

    const auto& units = f.list.units();
    std::vector<uint32_t> order;
    // Indexed by unit and reused by all cameras; the sort reads just the entries the current
    // camera has filled in.
    std::vector<float> distance(units.size());
    for (Camera* camera : cameras) {
        RenderPass pass;
        pass.viewProjection = camera->viewProjectionMatrix();
        pass.viewport = camera->pixelRect();
        pass.clear = camera->clearFlags == Camera::ClearFlags::SolidColor;
        pass.clearColor = camera->backgroundColor;
        const glm::vec3 eye = camera->transform().position();
        const glm::vec3 forward = camera->transform().forward();
        order.clear();
        for (uint32_t u = 0; u < units.size(); ++u) {
            const auto& unit = units[u];
            if (unit.camera == &kOverlayMarker || (unit.camera && unit.camera != camera)) continue;
            if (!(unit.layerBit & camera->cullingMask)) continue;
            // Depth along the view direction, not the straight distance, so units side by side in
            // a plane facing the camera tie and can batch by tieKey.
            distance[u] = glm::dot(unit.position - eye, forward);
            order.push_back(u);
        }
        // Layer, order, far to near, then material and texture so that equal keys batch.
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            const auto& ua = units[a];
            const auto& ub = units[b];
            if (ua.sortingLayer != ub.sortingLayer) return ua.sortingLayer < ub.sortingLayer;
            if (ua.sortingOrder != ub.sortingOrder) return ua.sortingOrder < ub.sortingOrder;
            // Compared exactly, as a tolerance would break the consistent ordering that
            // stable_sort requires.
            if (distance[a] != distance[b]) return distance[a] > distance[b];
            return ua.tieKey < ub.tieKey;
        });
        f.AddBatches(pass, order);
        // Kept even without batches, since the pass also carries the camera's clear.
        f.data.passes.push_back(std::move(pass));
    }
    if (!overlayUnits.empty()) {
        RenderPass pass;
        const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
        // Screen pixels; depth only needs to stay inside the clip range.
        pass.viewProjection = glm::mat4(1.0f);
        // Maps pixels to -1..1: with a width of 1080, x = 0 gives -1, 540 gives 0 and 1080 gives
        // 1.
        pass.viewProjection[0][0] = 2.0f / w;
        pass.viewProjection[1][1] = 2.0f / h;
        pass.viewProjection[2][2] = 1e-6f;
        pass.viewProjection[3][0] = -1.0f;
        pass.viewProjection[3][1] = -1.0f;
        pass.viewport = {0, 0, w, h};
        f.AddBatches(pass, overlayUnits);
        f.data.passes.push_back(std::move(pass));
    }

    // An idle screen costs nothing on the GPU: the frame on screen stays. A backend that keeps
    // its frame redraws only where this one differs.
    f.CollectState();
    const bool keeps = backend_->keepsFrame();
    std::optional<PixelBox> changed;
    // A pending capture forces a full draw, because it reads the pixels back right after. Left as
    // nullopt, changed means draw everything; an empty box means draw nothing.
    if (!redraw_ && pendingCapture_.empty()) changed = f.ChangedArea(!keeps);
    int64_t redrawn = 0;
    if (changed && changed->empty()) {
        drewLastFrame_ = false;
        // Nothing was drawn into it this time, so ReadLastFrame has to draw again before it reads.
        backBufferHoldsFrame_ = false;
    } else {
        f.data.changed = keeps ? changed : std::nullopt;
        // The first factor is widened to 64 bits so that the product cannot overflow an int; a
        // full 1080 x 1920 screen counts 2073600 pixels.
        redrawn = f.data.changed ? f.data.changed->area() : int64_t{std::max(Screen::width, 0)} * std::max(Screen::height, 0);
        backend_->DrawFrame(f.data);
        f.RememberDrawn();
        drewLastFrame_ = true;
        backBufferHoldsFrame_ = true;
        redraw_ = false;
    }

    // Counts describe the frame as built, also when it was not sent to the GPU; redrawnPixels is
    // then 0.
    stats_ = {};
    for (const RenderPass& pass : f.data.passes) {
        stats_.drawCalls += static_cast<int>(pass.batches.size());
        for (const DrawBatch& b : pass.batches) stats_.triangles += static_cast<int>(b.indexCount / 3);
    }
    stats_.vertices = static_cast<int>(f.data.vertices->size());
    stats_.renderers = f.drawn;
    stats_.passes = static_cast<int>(f.data.passes.size());
    stats_.redrawnPixels = redrawn;

    if (!pendingCapture_.empty()) {
        // Emptied before the attempt, so a failed capture is logged once and not tried again next
        // frame.
        const std::string path = std::exchange(pendingCapture_, {});
        Image image = pendingSuperSize_ > 1 ? backend_->DrawOffscreen(f.data, pendingSuperSize_) : backend_->ReadPixels();
        if (image.empty() || !WritePng(path, image)) LogError("CaptureScreenshot: could not write " + path);
        else lastCaptureOk_ = true;
    }
}

Image RenderSystem::ReadLastFrame() {
    // The back buffer of a frame left on screen holds nothing to read.
    if (!backBufferHoldsFrame_ && frame_->data.vertices) {
        // May still hold the box of an earlier draw, while this one has to fill the whole buffer.
        frame_->data.changed = std::nullopt;
        backend_->DrawFrame(frame_->data);
    }
    // A second read before the next Render then needs no further draw.
    backBufferHoldsFrame_ = true;
    return backend_->ReadPixels();
}

// Just files the request: true means accepted, not written. Render writes the file and then sets
// lastCaptureOk_. A second request before that replaces the first.
bool RenderSystem::CaptureScreenshot(const std::string& path, int superSize) {
    if (!backend_->hasPixels()) {
        LogWarning("CaptureScreenshot: no GPU in this run, " + path + " not written");
        return false;
    }
    pendingCapture_ = path;
    pendingSuperSize_ = std::clamp(superSize, 1, 8);
    lastCaptureOk_ = false;
    return true;
}

bool CaptureScreenshot(const std::string& path, int superSize) {
    if (RenderSystem* system = RenderSystem::Instance()) return system->CaptureScreenshot(path, superSize);
    LogWarning("CaptureScreenshot: no renderer, " + path + " not written");
    return false;
}

}  // namespace engine
