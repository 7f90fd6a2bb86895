/*
 * Announces the UI types to the reflection registry in groups, then ties the scene-file key
 * "rectTransform" to the RectTransform type. A UI type added later needs an entry in one of these
 * lists to be registered here.
 */
#include "engine/ui/UiTypes.h"

#include "engine/assets/TransformKinds.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::ui {

void registerUiTypes() {
    // RectTransform is in this first group, ahead of the lookup at the end of the function that
    // fetches its registered type.
    reflect::registerTypes<RectTransform, Canvas, CanvasScaler, CanvasGroup, GraphicRaycaster,
                           RectMask, Graphic, Image, Text, Sprite, SpriteSet, Font>();
    reflect::registerTypes<EventSystem, Selectable, Button, Toggle, ToggleGroup, Slider, InputField,
                           Dropdown, ScrollRect>();
    // HorizontalOrVerticalLayoutGroup stands before VerticalLayoutGroup, which names it as its
    // base when it describes itself.
    reflect::registerTypes<LayoutElement, LayoutGroup, HorizontalOrVerticalLayoutGroup,
                           HorizontalLayoutGroup, VerticalLayoutGroup, GridLayoutGroup,
                           ContentSizeFitter>();
    reflect::registerTypes<RectOffset, ColorBlock, DropdownOption>();
    // Enums are registered as types in their own right, like the classes. BlendStyle-like enums of
    // other modules do not belong in this list.
    reflect::registerTypes<RenderMode, ScaleMode, ScreenMatchMode, PhysicalUnit, ImageType,
                           FillMethod, TextAnchor, FontStyle, HorizontalWrapMode, VerticalWrapMode,
                           SelectableTransition, SliderDirection, ContentType, MovementType,
                           GridCorner, GridAxis, GridConstraint, FitMode>();
    // Scene and template files: "rectTransform": {...} makes an object's transform a
    // RectTransform.
    assets::TransformKinds::add("rectTransform", reflect::TypeRegistry::get<RectTransform>());
}

} // namespace engine::ui
