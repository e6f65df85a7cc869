/*
 * Adds the UI component types to the TypeRegistry, where code such as ComponentByType finds them
 * by name.
 */
#include "platform/ui/UiTypes.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace tako {

// Looking up a name that was never registered gives null, so a new UI component needs its own
// entry here.
void RegisterUiTypes() {
    TypeRegistry::Register<RectTransform>();
    TypeRegistry::Register<Canvas>();
    TypeRegistry::Register<GraphicRaycaster>();
    TypeRegistry::Register<CanvasScaler>();
    TypeRegistry::Register<CanvasGroup>();
    // The base type is registered beside Image and Text, which derive from it, so a search by the
    // base name can match either through IsA.
    TypeRegistry::Register<Graphic>();
    TypeRegistry::Register<Image>();
    TypeRegistry::Register<Text>();
    TypeRegistry::Register<Selectable>();
    TypeRegistry::Register<Button>();
    TypeRegistry::Register<Toggle>();
    TypeRegistry::Register<ToggleGroup>();
    TypeRegistry::Register<Dropdown>();
    TypeRegistry::Register<InputField>();
    TypeRegistry::Register<ScrollRect>();
    TypeRegistry::Register<Scrollbar>();
    TypeRegistry::Register<VerticalLayoutGroup>();
    TypeRegistry::Register<ContentSizeFitter>();
    TypeRegistry::Register<RectMask2D>();
}

}  // namespace tako
