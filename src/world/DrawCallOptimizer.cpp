/*
 * Bakes a hierarchy's meshes into one when the component starts. CombineHierarchy walks the
 * children, transforms their vertices to world space and reports which objects contributed. Start
 * then clones the template, gives the clone the baked mesh and switches the contributors off. The
 * template is checked before anything is changed, so a missing one leaves the scene as it was.
 */
#include "world/DrawCallOptimizer.h"

#include <vector>

#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/math/Quat.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace tako {

void DrawCallOptimizer::Fields(FieldList<DrawCallOptimizer>& f) {
    f.Add("EmptyCombinedTemplate", &DrawCallOptimizer::EmptyCombinedTemplate);
}

std::shared_ptr<Mesh> DrawCallOptimizer::CombineHierarchy(SceneObject& root, std::vector<SceneObject*>& contributors) {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    // Cleared up front, so a list reused by the caller holds objects from this call alone.
    contributors.clear();
    for (Transform* transform : root.GetComponentsInChildren<Transform>()) {
        const MeshFilter* filter = transform->GetComponent<MeshFilter>();
        // An object without a filter is ordinary in a hierarchy, so it is passed over without an
        // error.
        if (filter == nullptr) {
            continue;
        }
        const Mesh* mesh = filter->SharedMesh();
        if (mesh == nullptr) {
            Log::Error("Null ref error");
            continue;
        }
        // Taken before this mesh's vertices are appended, because its indices count from zero. If
        // 4 vertices are already stored, its triangle 0, 1, 2 becomes 4, 5, 6.
        const int offset = static_cast<int>(vertices.size());
        const Mat4& toWorld = transform->LocalToWorld();
        for (const Vec3& v : mesh->Vertices()) {
            vertices.push_back(toWorld.MultiplyPoint(v));
        }
        for (int index : mesh->Triangles()) {
            triangles.push_back(index + offset);
        }
        contributors.push_back(&transform->Owner());
    }
    auto combined = std::make_shared<Mesh>("Combined Mesh");
    combined->SetVertices(std::move(vertices));
    combined->SetTriangles(std::move(triangles));
    // Normals and bounds are derived from the geometry, so both calls must follow the two setters.
    combined->RecalculateNormals();
    combined->RecalculateBounds();
    return combined;
}

void DrawCallOptimizer::Start() {
    SceneObject* templateObject = EmptyCombinedTemplate.Get();
    if (templateObject == nullptr) {
        // Nowhere to put the merged mesh: keep the originals visible.
        Log::Error("Null ref error");
        return;
    }
    // The merge runs before the clone exists, so the clone's own mesh cannot end up in the result.
    std::vector<SceneObject*> contributors;
    std::shared_ptr<Mesh> combined = CombineHierarchy(Owner(), contributors);
    // The vertices already hold world positions. Any placement other than the origin without
    // rotation would move them a second time.
    SceneObject& copy = CloneObject(*templateObject, Vec3::Zero(), Quat::Identity());
    _combined = &copy;
    if (MeshFilter* filter = copy.GetComponent<MeshFilter>()) {
        filter->SetMesh(std::move(combined));
    } else {
        Log::Error("Null ref error");
    }
    for (SceneObject* contributor : contributors) {
        contributor->SetActive(false);
    }
}

}  // namespace tako
