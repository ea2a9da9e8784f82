// Keeps the opaque sub-meshes at the head of a camera's picture that stood
// still (the set, which comes before the model in the scene, with the
// camera at rest) drawn in a multisampled copy of the camera's target, so
// that a frame in which only the model moves starts from that copy instead
// of filling the set's pixels again. Only a head of the drawing order is
// kept, and outlines are all drawn after it, so every sample comes out as
// when all is drawn in order (surfaces at equal depth included). When the
// target shows a picture drawn from the same copy, only the pixels the
// moving parts cover now or covered then are drawn again; the rest of the
// target already holds the same samples.
#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/gl/GlTarget.h"
#include "engine/render/gl/SceneDrawer.h"

namespace engine::gl {

class SceneCache {
public:
    struct Result {
        bool fromCopy = false;  // it started from the copy of the still set
        PixelRect changed;      // the pixels drawn again; outside them the target kept its samples
    };
    // Draws picture into target (bound afterwards), cleared to clearColor;
    // previous is the picture the target holds, or nullptr when it holds
    // none (or another drawer's).
    Result Draw(SceneDrawer& drawer, GlTarget& target, const SceneDrawer::Picture& picture,
                const SceneDrawer::Picture* previous, const glm::vec4& clearColor);

private:
    using Items = std::vector<SceneDrawer::Item>;

    // The pixels the items can touch, outlines included; nullopt when one
    // reaches behind the camera.
    static std::optional<PixelRect> AreaOf(std::span<const SceneDrawer::Item> items,
                                           const glm::mat4& viewProjection, const GlTarget& target);
    static std::optional<PixelRect> AreaOf(const SceneDrawer::Item& item, const glm::mat4& viewProjection,
                                           const GlTarget& target);

    // How many items both begin with.
    static std::size_t CommonHead(const Items& a, const Items& b);
    // Whether the copy holds the head of picture, for a target of this shape.
    bool Holds(const GlTarget& target, const SceneDrawer::Picture& picture,
               const glm::vec4& clearColor) const;
    void Fill(SceneDrawer& drawer, const GlTarget& target, const SceneDrawer::Picture& picture,
              const glm::vec4& clearColor, Items still);

    GlTarget copy;
    bool filled = false;
    // What the copy holds.
    ToonShader::Frame frame;
    glm::vec4 clear{0.0f};
    Items head;
    // The head that stood still in the last frame; it goes into the copy
    // once it stands still for a second frame.
    Items candidate;
    // What the parts after the head covered in the picture last drawn from
    // the copy; nullopt when it was not drawn from the copy or is unknown.
    std::optional<PixelRect> movingDrawn;
};

}  // namespace engine::gl
