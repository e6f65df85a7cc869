#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vec3.h"

namespace tako {

class Camera;
class Image;
class Material;
class SceneObject;
class Text;
class Transform;

// The staged scene of our intro clip, built from the game's own shapes and level materials: the outside and
// the inside world side by side, the seam between them sliding in, a Tako rising from its pipe in each, the
// studio's name fading in over both, and a fade to black at the end. Built into the engine's active scene;
// the render, UI and core types must be registered and the content folder found.
class IntroStage {
public:
    static constexpr double kLength = 4.5;

    explicit IntroStage(std::string studio);
    ~IntroStage();
    IntroStage(const IntroStage&) = delete;
    IntroStage& operator=(const IntroStage&) = delete;

    // Everything as it stands `t` seconds into the clip.
    void Pose(double t);

private:
    struct World {
        Transform* tako = nullptr;
        Vec3 pipeTop;  // where Tako stands once it is out
    };

    Material& Load(const std::string& name);
    SceneObject& Shape(const std::string& name, const char* primitive, Vec3 position, Vec3 scale, Material& material,
                       SceneObject* parent = nullptr);
    // A few cubes around a pipe, with Tako inside the pipe; `at` is the pipe's cube, `reversed` a world seen
    // through its far surfaces (the inside world).
    World BuildWorld(const std::string& side, Vec3 at, const std::vector<Vec3>& cubes, bool reversed);
    void BuildMasks();
    void BuildTitle(const std::string& studio);
    void PoseTako(const World& world, double t);

    std::vector<std::unique_ptr<Material>> _materials;
    Camera* _camera = nullptr;
    Transform* _outsideMask = nullptr;
    Transform* _insideMask = nullptr;
    World _outside;
    World _inside;
    Text* _studio = nullptr;
    Text* _presents = nullptr;
    Image* _fade = nullptr;
};

}  // namespace tako
