/*
 * Draws every text of the table into one PNG per language, each in a box the size of its room and
 * under its key. Layout places the boxes once, from the fit classes and the font size alone, so a
 * key has the same spot on all sheets. DrawSheets then opens an offscreen window, attaches the GL
 * backend to the render system and, for each language, builds the scene, runs one frame and writes
 * the pixels it reads back. Positions are counted from the top down until Rect turns them into the
 * UI's upward coordinates.
 */
#include "TextSheet.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/gl/GlRenderBackend.h"
#include "platform/gl/PngWriter.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Screen.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

namespace tako::texttable {

namespace {

constexpr int SheetWidth = 1600;
constexpr int Margin = 12;
constexpr int Gap = 10;
constexpr int KeySize = 11;
// The strip above each box that holds its key: Layout leaves room for it, and DrawSheets steps
// back up by it to place the name.
constexpr int KeyHeight = 15;
constexpr const char* KeyFont = "DejaVu Sans";

struct Cell {
    // Points into the sources' key list, so the sources must outlive the cells.
    const KeyInfo* key = nullptr;
    float x = 0, y = 0;  // top-left of the box, y down from the sheet's top
    float width = 0, height = 0;
};

// Fit classes from the smallest room to the largest, each key in table order, flowed into rows.
std::vector<Cell> Layout(const TextSources& sources, int fontSize, int& sheetHeight) {
    std::vector<const FitClass*> classes;
    for (const auto& [name, fit] : sources.fits) classes.push_back(&fit);
    // Room is lines times width: two lines of 7 em (14) come before two of 10 em (20).
    std::sort(classes.begin(), classes.end(), [](const FitClass* a, const FitClass* b) {
        return a->lines * a->widthEm < b->lines * b->widthEm;
    });
    const float lineHeight = static_cast<float>(fontSize) * 1.3f;
    std::vector<Cell> cells;
    float x = Margin, y = Margin, rowHeight = 0;
    for (const FitClass* fit : classes) {
        // Each class begins a new row. A class without keys leaves x at the margin, so it adds no
        // empty row.
        if (x > Margin) {
            x = Margin;
            y += rowHeight + Gap;
            rowHeight = 0;
        }
        for (const KeyInfo& key : sources.keys) {
            if (key.fit != fit->name) continue;
            Cell c{&key, 0, 0, fit->widthEm * static_cast<float>(fontSize), lineHeight * static_cast<float>(fit->lines)};
            // At 24 px a box of 10 em is 240 wide and the next begins 250 further on, so six fit
            // and the seventh, ending at 1752, passes 1588 and wraps. The second condition lets a
            // box wider than the sheet stay on the row it starts instead of leaving an empty one
            // above.
            if (x + c.width > SheetWidth - Margin && x > Margin) {
                x = Margin;
                y += rowHeight + Gap;
                rowHeight = 0;
            }
            c.x = x;
            c.y = y + KeyHeight;
            cells.push_back(c);
            x += c.width + Gap;
            rowHeight = std::max(rowHeight, c.height + KeyHeight);
        }
    }
    // Here y is still the top of the last row, so that row's height is added. Without any cells
    // the sheet is just its two margins, 24 pixels high.
    sheetHeight = static_cast<int>(y + rowHeight) + Margin;
    return cells;
}

// Makes a child placed by its top-left corner. Anchors and pivot sit at the parent's bottom left
// with y going up, so the top is converted: in a sheet of 600, a box of height 31 at top 27 gets y
// = 600 - 27 - 31 = 542. The last argument is the height of the direct parent, whatever that is.
SceneObject& Rect(const std::string& name, SceneObject& parent, float x, float top, float width, float height,
                  int sheetHeight) {
    SceneObject& o = SceneObject::CreateWithTransform<RectTransform>(name, &parent);
    auto& rect = static_cast<RectTransform&>(o.GetTransform());
    rect.SetAnchors(Vec2::Zero(), Vec2::Zero());
    rect.SetPivot(Vec2::Zero());
    rect.SetAnchoredPosition({x, static_cast<float>(sheetHeight) - top - height});
    rect.SetSizeDelta({width, height});
    return o;
}

}  // namespace

bool DrawSheets(const TextSources& sources, int fontSize, const std::string& folder, std::string& error) {
    RegisterCoreTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    Engine::Instance().AddSystem(RenderSystem::Instance());
    UiSystem::Install();

    int sheetHeight = 0;
    const std::vector<Cell> cells = Layout(sources, fontSize, sheetHeight);
    WindowOptions options;
    options.width = SheetWidth;
    options.height = sheetHeight;
    options.offscreen = true;
    options.vsync = false;
    // Opened before the backend, which needs its GL context. Locals are destroyed in reverse
    // order, so the backend also goes before the window.
    std::unique_ptr<SdlWindow> window = SdlWindow::Open(options, error);
    if (window == nullptr) {
        error = "no offscreen GL context: " + error;
        return false;
    }
    auto backend = std::make_unique<GlRenderBackend>();
    if (!backend->Ready()) {
        error = "the GL shaders do not build";
        return false;
    }
    backend->SetOwnScreenTarget(true);
    // The render system gets a plain pointer while the backend stays owned here, so it has to be
    // taken back before this function returns.
    RenderSystem::Instance().SetBackend(backend.get());
    std::filesystem::create_directories(folder);

    bool ok = true;
    for (const Language& language : sources.languages) {
        // Starts each sheet without the objects of the language before.
        Engine::Instance().Reset();
        Screen::SetSize(SheetWidth, sheetHeight);
        SceneObject& canvas = SceneObject::CreateWithTransform<RectTransform>("Sheet");
        canvas.AddComponent<Canvas>();
        for (const Cell& c : cells) {
            const FitClass& fit = sources.FitOf(*c.key);
            Text& name = Rect("Key", canvas, c.x, c.y - KeyHeight, c.width, KeyHeight, sheetHeight).AddComponent<Text>();
            name.SetFont(KeyFont);
            name.SetFontSize(KeySize);
            name.SetColor({0.55f, 0.6f, 0.65f, 1.0f});
            name.SetHorizontalOverflow(Text::HorizontalWrap::Overflow);
            name.SetText(c.key->key);
            SceneObject& box = Rect("Box", canvas, c.x, c.y, c.width, c.height, sheetHeight);
            box.AddComponent<Image>().SetColor({0.2f, 0.22f, 0.26f, 1.0f});
            // The parent is the box now, so the box's height takes the place of the sheet's and y
            // comes to 0, apart from the dropped fraction of a pixel.
            Text& text = Rect("Text", box, 0, 0, c.width, c.height, static_cast<int>(c.height)).AddComponent<Text>();
            text.SetFont(language.font);
            text.SetFontSize(fontSize);
            text.SetHorizontalOverflow(fit.wraps ? Text::HorizontalWrap::Wrap : Text::HorizontalWrap::Overflow);
            // Lines beyond the allowed number are drawn below the box, where they can be seen.
            text.SetVerticalOverflow(Text::VerticalWrap::Overflow);
            text.SetAlignment(fit.wraps ? TextAnchor::UpperLeft : TextAnchor::MiddleLeft);
            text.SetText(Displayed(language.texts.at(c.key->key)));
        }
        Engine::Instance().Frame(1.0 / 60.0);
        int width = 0, height = 0;
        const std::vector<unsigned char> pixels = backend->ReadScreen(width, height);
        const std::string path = (std::filesystem::path(folder) / (language.code + ".png")).string();
        // A failed write leaves the loop rather than the function, so that the steps below still
        // run. Sheets already written stay in the folder.
        if (!WritePng(path, pixels, width, height, error)) {
            error = path + ": " + error;
            ok = false;
            break;
        }
    }
    // The scene is dropped first, then the backend is detached, while both backend and window
    // still exist.
    Engine::Instance().Reset();
    RenderSystem::Instance().SetBackend(nullptr);
    return ok;
}

}  // namespace tako::texttable
