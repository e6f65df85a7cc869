/*
 * Gives the tests one offscreen window and GL backend to share, and helpers that build a scene and
 * read back its pixels. Suite set-up tries to create the pair once, test set-up resets the engine
 * and installs the backend, and tear-down detaches it again. At reads the pixels that the last
 * Draw stored, so a test draws first. A global test environment frees the pair when the program's
 * tests are over.
 */
#include "GlTestSupport.h"

#include "platform/io/Log.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with a macro, Clang through __has_feature. That call sits in a
// nested #if because a compiler without it could not parse the expression.
#define TAKO_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAKO_LSAN 1
#endif
#endif
#if defined(TAKO_LSAN)
#include <dlfcn.h>
#include <link.h>
#include <sanitizer/lsan_interface.h>

#include <string_view>
#endif

#if defined(TAKO_LSAN)
// Blocks Mesa's software rasteriser keeps after its first draws. Its driver stays loaded to the end (see
// KeepMesaDriverLoaded), so that the leak report can name it.
extern "C" const char* __lsan_default_suppressions() { return "leak:_dri.so\nleak:libgallium\nleak:libLLVM\n"; }

namespace {
// Marks the GL driver Mesa loaded as never to be unloaded: frames of an unloaded library have no module name,
// and no suppression can match them.
void KeepMesaDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            // A string_view must not be built from a null pointer; an empty name matches neither
            // pattern.
            const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (name.find("_dri.so") != std::string_view::npos || name.find("libgallium") != std::string_view::npos) {
                // RTLD_NOLOAD loads nothing new: it finds the library already in memory and adds
                // the NODELETE flag to it.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            // Zero continues the walk, so every matching library is pinned, not just the first.
            return 0;
        },
        nullptr);
}
}  // namespace
#endif

namespace tako::test {

GlTest::Context& GlTest::Shared() {
    static Context context;
    return context;
}

// The GL objects go before the program's static registries do.
class ReleaseContext final : public ::testing::Environment {
public:
    void TearDown() override { GlTest::ReleaseShared(); }
};
// The variable exists for its initializer, which registers the environment before main runs.
// GoogleTest owns and deletes the object.
[[maybe_unused]] ::testing::Environment* const releaseContext =
    ::testing::AddGlobalTestEnvironment(new ReleaseContext());

void GlTest::ReleaseShared() {
    // The backend goes first, while the window it draws to still exists.
    Shared().backend.reset();
    Shared().window.reset();
}

void GlTest::SetUpTestSuite() {
    RegisterCoreTypes();
    RegisterRenderTypes();
    // Runs once per test suite, so the flag keeps a second suite from adding the system again.
    static bool added = false;
    if (!added) {
        Engine::Instance().AddSystem(RenderSystem::Instance());
        added = true;
    }
    Context& c = Shared();
    // A failed attempt leaves its text in error, so later suites skip at once instead of trying
    // again.
    if (c.window == nullptr && c.error.empty()) {
#if defined(TAKO_LSAN)
        // Mesa keeps a few small blocks from context creation until its driver is unloaded; not ours.
        __lsan::ScopedDisabler mesaKeepsThese;
#endif
        WindowOptions options;
        options.width = Width;
        options.height = Height;
        options.offscreen = true;
        options.vsync = false;
        c.window = SdlWindow::Open(options, c.error);
        if (c.window != nullptr) {
#if defined(TAKO_LSAN)
            KeepMesaDriverLoaded();
#endif
            c.backend = std::make_unique<GlRenderBackend>();
            // The backend stays non-null here, which is why SetUp also asks Ready().
            if (!c.backend->Ready()) c.error = "the GL shaders do not build";
            c.backend->SetOwnScreenTarget(true);
        } else if (c.error.empty()) {
            c.error = "no offscreen window";
        }
    }
}

void GlTest::SetUp() {
    // GTEST_SKIP returns from this function only; a derived SetUp has to check IsSkipped() before
    // it goes on.
    if (Shared().backend == nullptr || !Shared().backend->Ready()) {
        GTEST_SKIP() << "no offscreen OpenGL context: " << Shared().error;
    }
    Engine::Instance().Reset();
    Screen::SetSize(Width, Height);
    RenderSystem::Instance().SetBackend(Shared().backend.get());
}

void GlTest::TearDown() {
    Engine::Instance().Reset();
    RenderSystem::Instance().SetBackend(nullptr);
}

void GlTest::Draw() {
    Engine::Instance().Frame(1.0 / 60.0);
    _pixels = Backend().ReadScreen(_width, _height);
}

Rgb GlTest::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") outside " << _width << "x" << _height;
        return {};
    }
    // Rows are stored from the top while y counts from the bottom. At 320x180, pixel (0, 0) is in
    // row 179 and starts at byte 179 * 320 * 4 = 229120.
    const std::size_t row = static_cast<std::size_t>(_height - 1 - y);
    const std::size_t i = (row * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 4;
    return {_pixels[i], _pixels[i + 1], _pixels[i + 2]};
}

Material& GlTest::NewMaterial(const std::string& shader, Color color) {
    auto m = std::make_shared<Material>(shader, shader);
    m->SetColor(color);
    // The fixture shares ownership, so the returned reference stays valid for the whole test, even
    // when the vector grows.
    _materials.push_back(m);
    return *m;
}

MeshRenderer& GlTest::Shape(const char* name, const char* primitive, Vec3 position, Vec3 scale, Material& material,
                            Quat rotation) {
    SceneObject& o = SceneObject::Create(name);
    o.GetTransform().SetPositionAndRotation(position, rotation);
    o.GetTransform().SetLocalScale(scale);
    o.AddComponent<MeshFilter>().SetPrimitive(primitive);
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.SetSharedMaterials({&material});
    return r;
}

Camera& GlTest::MakeCamera(Vec3 position, Quat rotation, float size, Color background) {
    SceneObject& o = SceneObject::Create("Main");
    o.SetTag("MainCamera");
    o.GetTransform().SetPositionAndRotation(position, rotation);
    Camera& c = o.AddComponent<Camera>();
    c.SetOrthographicSize(size);
    c.SetBackgroundColor(background);
    c.SetNearClipPlane(0.3f);
    c.SetFarClipPlane(500.0f);
    return c;
}

}  // namespace tako::test
