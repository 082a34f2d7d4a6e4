/*
 * Registers the picture control as a class that layouts can create, with its icon number and two
 * drawing switches as properties, and gives a new one bounds of 105 by 105 pixels.
 */
#include "src/ui/image.h"

namespace pt::ui {

const ClassInfo& Image::StaticClass() {
    static const auto info = ClassBuilder<Image>("Image", &Control::StaticClass())
                                 .Creatable()
                                 .Integer("SystemIcon", &Image::SystemIcon, &Image::SetSystemIcon)
                                 .Boolean("Stretch", &Image::Stretch, &Image::SetStretch)
                                 .Boolean("Center", &Image::Center, &Image::SetCenter)
                                 .Build();
    return *info;
}

Image::Image(Component* owner) : Control(owner) { SetBounds(0, 0, 105, 105); }

}  // namespace pt::ui
