/*
 * Turns a C++ class into a registry entry that can be used without knowing the class. The
 * registration templates capture the concrete type in lambdas without state, which convert to the
 * plain function pointers of the entry. Lookup by kind then gives a factory, the field lists and
 * the functions that find the object those fields belong to.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/TimelineClipAsset.h"
#include "platform/anim/TimelineTrack.h"
#include "platform/core/Fields.h"

namespace tako {

// Track and clip-asset classes by kind name, so timeline files can name them. A class's authored fields come
// from its optional `static void Fields(FieldList<T>& f)`; a clip asset's template fields from its behaviour
// type's. Register each class once, in the module's Register<Module>Types():
//   TAKO_REGISTER_TIMELINE_TRACK(CameraZoomTrack);
//   TAKO_REGISTER_TIMELINE_CLIP(CameraZoomAsset);
class TimelineRegistry {
public:
    struct TrackType {
        std::string Kind;
        std::unique_ptr<TimelineTrack> (*Create)() = nullptr;
        const std::vector<FieldInfo>* Fields = nullptr;  // null when it has none
        // Takes the base reference back to the concrete object, whose address can differ from that
        // of its TimelineTrack part. The reference must be to an object of the class this entry
        // was registered for.
        void* (*FieldOwner)(TimelineTrack&) = nullptr;
    };
    struct ClipAssetType {
        std::string Kind;
        std::unique_ptr<TimelineClipAsset> (*Create)() = nullptr;
        const std::vector<FieldInfo>* Fields = nullptr;
        void* (*FieldOwner)(TimelineClipAsset&) = nullptr;
        // Template fields describe the asset's Template member and not the asset, so they need an
        // owner function of their own.
        const std::vector<FieldInfo>* TemplateFields = nullptr;
        void* (*TemplateOwner)(TimelineClipAsset&) = nullptr;
    };

    template <class TTrack>
    static void RegisterTrack(std::string_view kind);
    template <class TAsset>
    static void RegisterClipAsset(std::string_view kind);

    static const TrackType* FindTrack(std::string_view kind);
    static const ClipAssetType* FindClipAsset(std::string_view kind);
    // Drops every registration (tests).
    static void Clear();

private:
    template <class T>
    static const std::vector<FieldInfo>* FieldsOf() {
        // Chosen at compile time: a class without a matching Fields gives null instead of a build
        // error. A private Fields does not match either, unless TimelineRegistry is a friend.
        if constexpr (requires(FieldList<T>& f) { T::Fields(f); }) {
            return FieldTypeOf<T>().StructFields();
        } else {
            return nullptr;
        }
    }
    static void Add(TrackType type);
    static void Add(ClipAssetType type);
};

template <class TTrack>
void TimelineRegistry::RegisterTrack(std::string_view kind) {
    static_assert(std::is_base_of_v<TimelineTrack, TTrack>, "a timeline track type derives from TimelineTrack");
    TrackType type;
    type.Kind = std::string(kind);
    type.Create = []() -> std::unique_ptr<TimelineTrack> { return std::make_unique<TTrack>(); };
    type.Fields = FieldsOf<TTrack>();
    type.FieldOwner = [](TimelineTrack& t) -> void* { return static_cast<void*>(static_cast<TTrack*>(&t)); };
    Add(std::move(type));
}

// Besides deriving from TimelineClipAsset, TAsset must name a Behaviour type and have a Template
// member this class can access.
template <class TAsset>
void TimelineRegistry::RegisterClipAsset(std::string_view kind) {
    static_assert(std::is_base_of_v<TimelineClipAsset, TAsset>, "a clip asset type derives from ClipAssetOf<B>");
    using Behaviour = typename TAsset::Behaviour;
    ClipAssetType type;
    type.Kind = std::string(kind);
    type.Create = []() -> std::unique_ptr<TimelineClipAsset> { return std::make_unique<TAsset>(); };
    type.Fields = FieldsOf<TAsset>();
    type.FieldOwner = [](TimelineClipAsset& a) -> void* { return static_cast<void*>(static_cast<TAsset*>(&a)); };
    type.TemplateFields = FieldsOf<Behaviour>();
    type.TemplateOwner = [](TimelineClipAsset& a) -> void* {
        return static_cast<void*>(&static_cast<TAsset&>(a).Template);
    };
    Add(std::move(type));
}

}  // namespace tako

// The kind is the macro argument as written, so a qualified game::ZoomTrack is registered as
// "game::ZoomTrack", namespace included.
#define TAKO_REGISTER_TIMELINE_TRACK(Type) ::tako::TimelineRegistry::RegisterTrack<Type>(#Type)
#define TAKO_REGISTER_TIMELINE_CLIP(Type) ::tako::TimelineRegistry::RegisterClipAsset<Type>(#Type)
