/*
 * Registers substitutes for Windows font families and makes the forms' font, which relies on them
 * where its family is missing.
 */
#include "platform/ui/Fonts.h"

#include <utility>

void MapWindowsFontNames()
{
    // The initializer of a static local runs once, however often the function is called.
    static const bool mapped = [] {
        const std::pair<const char*, const char*> names[] = {
            {"MS Sans Serif", "Liberation Sans"},     {"Microsoft Sans Serif", "Liberation Sans"},
            {"Arial", "Liberation Sans"},             {"Times New Roman", "Liberation Serif"},
            {"Courier New", "Liberation Mono"},
        };
        for (const auto& [windows, installed] : names)
            QFont::insertSubstitution(windows, installed);
        return true;
    }();
    (void)mapped;
}

QFont FormFont()
{
    QFont font("MS Sans Serif");
    // Pixels, unlike points, do not grow with the screen's resolution setting.
    font.setPixelSize(11);
    return font;
}
