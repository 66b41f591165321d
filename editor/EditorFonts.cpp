/*
 * Resolves once which installed family stands for Arial, then builds every editor font from that
 * family.
 */
#include "EditorFonts.h"

namespace EditorFonts
{
const juce::String& arialFamily()
{
    static const juce::String family = []() -> juce::String
    {
        const auto installed = juce::Font::findAllTypefaceNames();

        // Checked in order, so the first installed name wins; Liberation Sans is used only when
        // Arial is absent.
        for (const char* name : { "Arial", "Liberation Sans" })
            if (installed.contains (name))
                return name;

        return juce::Font::getDefaultSansSerifFontName();
    }();

    return family;
}

juce::Font arial (float height, int styleFlags)
{
    return juce::Font (arialFamily(), height, styleFlags);
}
}
