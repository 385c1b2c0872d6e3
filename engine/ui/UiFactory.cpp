/*
 * Builds ready-made widgets as small trees of game objects: each method creates children, places
 * them with a UiRect, adds components and returns the part the caller will go on using. UiRect
 * carries anchors, pivot, position and size, and Child writes them to the new RectTransform.
 * Panel, Label, Icon and Node are the building blocks of the larger widgets. Creation order
 * matters among siblings, since later ones lie over earlier ones. Decorations turn raycastTarget
 * off so that presses reach the widget under them.
 */
#include "engine/ui/UiFactory.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiPalette.h"
#include "engine/ui/UiScaleIn.h"

namespace engine {
namespace {

// Anchors are fractions of the parent with y growing upwards, so the top is 1. The return after
// the switch covers a value outside the enum.
Vector2 AnchorPoint(UiAnchor a) {
    switch (a) {
        case UiAnchor::TopLeft:
            return {0, 1};
        case UiAnchor::Top:
            return {0.5f, 1};
        case UiAnchor::TopRight:
            return {1, 1};
        case UiAnchor::Left:
            return {0, 0.5f};
        case UiAnchor::Center:
            return {0.5f, 0.5f};
        case UiAnchor::Right:
            return {1, 0.5f};
        case UiAnchor::BottomLeft:
            return {0, 0};
        case UiAnchor::Bottom:
            return {0.5f, 0};
        case UiAnchor::BottomRight:
            return {1, 0};
    }
    return {0.5f, 0.5f};
}

// Creates an object under the parent and places it before any other component is added. The
// optional out pointer spares the caller a lookup of the RectTransform.
GameObject* Child(GameObject* parent, const std::string& name, const UiRect& rect,
                  RectTransform** out = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rect.ApplyTo(*rt);
    if (out) *out = rt;
    return go;
}

}  // namespace

UiRect UiRect::At(UiAnchor anchor, Vector2 position, Vector2 size) {
    UiRect r;
    // The pivot equals the anchor, so position is the offset between matching points of child and
    // parent: TopRight with (-20, -20) puts the child's top right corner 20 units in from the
    // parent's.
    r.anchorMin = r.anchorMax = r.pivot = AnchorPoint(anchor);
    r.position = position;
    r.size = size;
    return r;
}

UiRect UiRect::Center(Vector2 size, Vector2 offset) { return At(UiAnchor::Center, offset, size); }

UiRect UiRect::Fill(float margin) {
    UiRect r;
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.position = {0, 0};
    // With anchors at the parent's corners, size is added to the parent's size: a margin of 8
    // gives -16, which is 8 off each side. A negative margin makes the rect larger than its
    // parent.
    r.size = {-2 * margin, -2 * margin};
    return r;
}

void UiRect::ApplyTo(RectTransform& rt) const {
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
}

Color UiFactory::StyleColor(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Primary:
            return UiPalette::taxiYellow;
        case ButtonStyle::Secondary:
            return UiPalette::secondary;
        case ButtonStyle::Danger:
            return UiPalette::accentRed;
        case ButtonStyle::Success:
            return UiPalette::accentGreen;
        case ButtonStyle::Icon:
            return UiPalette::hudBadge;
    }
    return UiPalette::taxiYellow;
}

// White lettering goes on the red, green and badge fills, ink on the others. A new style needs a
// choice here as well as in StyleColor.
Color UiFactory::StyleTextColor(ButtonStyle style) {
    return style == ButtonStyle::Danger || style == ButtonStyle::Success || style == ButtonStyle::Icon
               ? UiPalette::white
               : UiPalette::ink;
}

// The canvas object gets no parent; the widgets are then created below it.
Canvas* UiFactory::CreateCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    auto* c = go->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

RectTransform* UiFactory::Node(GameObject* parent, const std::string& name, const UiRect& rect) {
    RectTransform* rt = nullptr;
    Child(parent, name, rect, &rt);
    return rt;
}

Image* UiFactory::Panel(GameObject* parent, const UiRect& rect, Color color, const std::string& name) {
    GameObject* go = Child(parent, name, rect);
    auto* img = go->AddComponent<Image>();
    img->sprite = SpriteLibrary::Get("RoundedPanel");
    // Slicing keeps the rounded corners at their drawn size whatever the panel's size; simple
    // drawing would stretch them.
    img->type = ImageType::Sliced;
    img->color = color;
    return img;
}

Image* UiFactory::Scrim(GameObject* parent, const std::string& name) {
    GameObject* go = Child(parent, name, UiRect::Fill());
    auto* img = go->AddComponent<Image>();
    img->color = UiPalette::scrim;
    return img;
}

// Builds a full-size root with the scrim and a "Window" node, and inside the window the shadow,
// the panel and its title bar. Returns the panel, so content goes there, while hiding the whole
// dialog needs the root above it. The scrim is outside the window, so UiScaleIn is not applied to
// it.
Image* UiFactory::Dialog(GameObject* parent, const std::string& name, const std::string& title, Vector2 size,
                         Color titleColor) {
    GameObject* root = Child(parent, name, UiRect::Fill());
    Scrim(root);
    RectTransform* holder = Node(root, "Window", UiRect::Center(size));
    holder->gameObject()->AddComponent<UiScaleIn>();
    // Reaches 28 units past the window on each side and is created before the panel, which then
    // covers all but the soft edge.
    auto* shadow = Child(holder->gameObject(), "Shadow", UiRect::Fill(-28))->AddComponent<Image>();
    shadow->sprite = SpriteLibrary::Get("Shadow");
    shadow->type = ImageType::Sliced;
    shadow->raycastTarget = false;
    // Set after creation because Fill places the rect at zero; the shadow drops 10 units.
    shadow->gameObject()->GetComponent<RectTransform>()->anchoredPosition = {0, -10};
    Image* panel = Panel(holder->gameObject(), UiRect::Fill(), UiPalette::panel);
    Image* bar =
        Panel(panel->gameObject(), UiRect::At(UiAnchor::Top, {0, 0}, {size.x, 120}), titleColor, "TitleBar");
    // Stretches the bar across the panel. sizeDelta.x must then go to 0: if it kept size.x, an 800
    // wide dialog would get a bar of 800 + 800 = 1600. The top pivot from At stays, so the 120
    // units hang down from the panel's upper edge.
    bar->rectTransform()->anchorMin = {0, 1};
    bar->rectTransform()->anchorMax = {1, 1};
    bar->rectTransform()->sizeDelta = {0, 120};
    Label(bar->gameObject(), title, UiRect::Fill(8), UiFontSizes::title,
          titleColor == UiPalette::taxiYellow ? UiPalette::ink : UiPalette::white, TextAnchor::MiddleCenter,
          true, "Title");
    return panel;
}

Button* UiFactory::MakeButton(GameObject* parent, const std::string& name, const std::string& label,
                              const UiRect& rect, ButtonStyle style) {
    GameObject* go = Child(parent, name, rect);
    auto* img = go->AddComponent<Image>();
    img->sprite = SpriteLibrary::Get("RoundedButton");
    img->type = ImageType::Sliced;
    img->color = StyleColor(style);
    auto* b = go->AddComponent<Button>();
    b->targetGraphic = img;
    // An empty label makes no text child, so code that looks for "Text" under the button must
    // expect none.
    if (!label.empty())
        Label(go, label, UiRect::Fill(12), style == ButtonStyle::Primary ? 44 : UiFontSizes::body,
              StyleTextColor(style), TextAnchor::MiddleCenter, true, "Text");
    return b;
}

Button* UiFactory::IconButton(GameObject* parent, const std::string& name, const std::string& icon,
                              const UiRect& rect, ButtonStyle style) {
    GameObject* go = Child(parent, name, rect);
    auto* img = go->AddComponent<Image>();
    img->sprite = SpriteLibrary::Get(style == ButtonStyle::Icon ? "Circle" : "RoundedButton");
    img->type = style == ButtonStyle::Icon ? ImageType::Simple : ImageType::Sliced;
    img->color = StyleColor(style);
    auto* b = go->AddComponent<Button>();
    b->targetGraphic = img;
    // The margin is 22% of the height: a button 100 high insets the icon by 22 on each side and
    // leaves 56 for its height. The icon gives up pointer hits so that the button's own image
    // takes them.
    Icon(go, icon, UiRect::Fill(rect.size.y * 0.22f), StyleTextColor(style))->raycastTarget = false;
    return b;
}

Text* UiFactory::Label(GameObject* parent, const std::string& text, const UiRect& rect, int fontSize,
                       Color color, TextAnchor alignment, bool bold, const std::string& name) {
    GameObject* go = Child(parent, name, rect);
    auto* t = go->AddComponent<Text>();
    t->SetText(text);
    // Sizes below the shared minimum are raised, so the text can come out larger than the caller's
    // layout expects.
    t->fontSize = std::max(fontSize, UiFontSizes::minimum);
    t->color = color;
    t->alignment = alignment;
    t->bold = bold;
    return t;
}

// An unknown sprite name leaves the image without a sprite but still returns it. Pointer hits are
// left as Image sets them, so callers that lay an icon over a control turn them off themselves.
Image* UiFactory::Icon(GameObject* parent, const std::string& sprite, const UiRect& rect, Color color,
                       const std::string& name) {
    GameObject* go = Child(parent, name, rect);
    auto* img = go->AddComponent<Image>();
    img->sprite = SpriteLibrary::Get(sprite);
    img->preserveAspect = true;
    img->color = color;
    return img;
}

Text* UiFactory::Badge(GameObject* parent, const std::string& name, const std::string& icon,
                       const std::string& value, const UiRect& rect) {
    Image* pill = Panel(parent, rect, UiPalette::hudBadge, name);
    pill->gameObject()->AddComponent<UiScaleIn>()->from = 1.0f;
    float h = rect.size.y;
    Image* ic =
        Icon(pill->gameObject(), icon, UiRect::At(UiAnchor::Left, {h * 0.12f, 0}, {h * 0.8f, h * 0.8f}));
    ic->raycastTarget = false;
    // The value fills the pill right of the icon.
    UiRect textRect = UiRect::Fill();
    // With h = 50 the icon covers x = 6 to 46. The text rect is 60 narrower than the pill and
    // shifted right by 25, so about a centred pivot it starts at 55 and ends 5 before the right
    // edge.
    textRect.size = {-h * 1.2f, 0};
    textRect.position = {h * 0.5f, 0};
    return Label(pill->gameObject(), value, textRect, UiFontSizes::body, UiPalette::white,
                 TextAnchor::MiddleLeft, true, "Value");
}

Slider* UiFactory::MakeSlider(GameObject* parent, const std::string& name, const UiRect& rect, float min,
                              float max, float value) {
    GameObject* go = Child(parent, name, rect);
    auto* track = go->AddComponent<Image>();
    track->sprite = SpriteLibrary::Get("RoundedPanel");
    track->type = ImageType::Sliced;
    track->color = Color::Hex(0xD5DAE1);
    // Slider moves the anchors of the fill and handle as fractions of their parents, so each gets
    // an area node that spans the track.
    RectTransform* fillArea = Node(go, "Fill Area", UiRect::Fill());
    auto* fill = Panel(fillArea->gameObject(), UiRect::Fill(), UiPalette::taxiYellow, "Fill");
    fill->raycastTarget = false;
    RectTransform* handleArea = Node(go, "Handle Slide Area", UiRect::Fill());
    UiRect hr;
    // The slider later stretches the handle's anchors over the full height, so its height is h +
    // 0.6h. That equals the width of 1.6h: a track 40 high gets a 64 by 64 handle.
    hr.size = {rect.size.y * 1.6f, rect.size.y * 0.6f};
    auto* handle = Child(handleArea->gameObject(), "Handle", hr)->AddComponent<Image>();
    handle->sprite = SpriteLibrary::Get("Circle");
    handle->color = UiPalette::white;
    handle->preserveAspect = true;
    auto* s = go->AddComponent<Slider>();
    s->targetGraphic = handle;
    s->fillRect = fill->rectTransform();
    s->handleRect = handle->rectTransform();
    // The limits come before the value because setting it clamps: under the default range 0..1, a
    // value of 5 meant for 0..10 would be stored as 1.
    s->minValue = min;
    s->maxValue = max;
    // With no extra size the fill ends exactly at its anchors, so its edge matches the value.
    s->fillRect->sizeDelta = {0, 0};
    s->handleRect->sizeDelta = {rect.size.y * 1.6f, rect.size.y * 0.6f};
    // Setting an equal value returns early without drawing. For 0 in a 0..1 slider, going to 1
    // first makes the second call a real change.
    s->SetValueWithoutNotify(value == min ? max : min);  // force the visuals to the first value
    s->SetValueWithoutNotify(value);
    return s;
}

// Draws a translucent full ring with a radial one over it. The returned image is the upper ring;
// it starts empty and the caller drives it with SetFillAmount.
Image* UiFactory::RingGauge(GameObject* parent, const std::string& name, const UiRect& rect, Color color) {
    GameObject* go = Child(parent, name, rect);
    auto* back = go->AddComponent<Image>();
    back->sprite = SpriteLibrary::Get("Ring");
    back->color = Color::Hex(0x000000, 0.35f);
    back->raycastTarget = false;
    auto* fill = Child(go, "Fill", UiRect::Fill())->AddComponent<Image>();
    fill->sprite = SpriteLibrary::Get("Ring");
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Radial360;
    fill->color = color;
    fill->raycastTarget = false;
    fill->SetFillAmount(0);
    return fill;
}

RectTransform* UiFactory::NeedleGauge(GameObject* parent, const std::string& name, const UiRect& rect,
                                      const std::string& icon) {
    GameObject* go = Child(parent, name, rect);
    auto* face = go->AddComponent<Image>();
    face->sprite = SpriteLibrary::Get("GaugeFace");
    face->preserveAspect = true;
    face->raycastTarget = false;
    // The icon sits a quarter of the height below the centre, in the gap the dial's sweep leaves
    // open, and is made before the needle so the needle passes over it.
    if (!icon.empty())
        Icon(go, icon, UiRect::At(UiAnchor::Center, {0, -rect.size.y * 0.25f}, rect.size * 0.22f),
             UiPalette::inkSoft)
            ->raycastTarget = false;
    UiRect nr = UiRect::Center({rect.size.x * 0.08f, rect.size.y * 0.42f});
    // Set after Center, which puts the pivot in the middle. The pivot is the turning point and
    // lies on the face's centre: in a gauge 200 high the needle is 84 long, with about 10 below
    // the centre and 74 above.
    nr.pivot = {0.5f, 0.12f};
    auto* needle = Child(go, "Needle", nr)->AddComponent<Image>();
    needle->sprite = SpriteLibrary::Get("Needle");
    needle->color = UiPalette::accentRed;
    needle->raycastTarget = false;
    return needle->rectTransform();
}

ScrollRect* UiFactory::ScrollView(GameObject* parent, const std::string& name, const UiRect& rect,
                                  Vector2 contentSize, bool horizontal) {
    GameObject* go = Child(parent, name, rect);
    auto* hit = go->AddComponent<Image>();
    hit->color = Color::clear();  // takes the drag anywhere in the view
    go->AddComponent<RectMask>();
    // Content starts at the left or top edge and stretches across the other axis, so only the
    // scrolling component of contentSize counts: (800, 1200) in a vertical view becomes (0, 1200),
    // as wide as the view.
    UiRect cr = UiRect::At(horizontal ? UiAnchor::Left : UiAnchor::Top, {0, 0}, contentSize);
    if (horizontal) {
        cr.anchorMin = {0, 0};
        cr.anchorMax = {0, 1};
        cr.size = {contentSize.x, 0};
    } else {
        cr.anchorMin = {0, 1};
        cr.anchorMax = {1, 1};
        cr.size = {0, contentSize.y};
    }
    RectTransform* content = Node(go, "Content", cr);
    auto* scroll = go->AddComponent<ScrollRect>();
    scroll->content = content;
    // Exactly one axis scrolls, matching the edge the content was anchored to above.
    scroll->horizontal = horizontal;
    scroll->vertical = !horizontal;
    return scroll;
}

}  // namespace engine
