/*
 * A strip of window tools whose zones each pair a code with an x range and a source column of the
 * tool picture. The mouse position selects a zone to light, and a press and release on the same
 * zone report its code.
 */
#include "WinMovCan.h"
#include "editor/EditorArt.h"

namespace
{
    // The picture's rows are 15 pixels high; the tools sit centred in the 30-pixel strip.
    constexpr int rowHeight = 15, rowY = 7;
}

WinMovCan::WinMovCan (bool threeButtons, bool e)
    : image (EditorArt::get (EditorArt::windowTools)), enabled (e)
{
    if (threeButtons)
    {
        zones.add ({ minimiseCode, 0, 20, 0 });
        zones.add ({ fullScreenCode, 20, 18, 20 });
        zones.add ({ hideCode, 38, 16, 38 });
        setSize (54, 30);
    }
    else
    {
        // In the single-tool strip the hide picture comes from x 37 rather than 38.
        zones.add ({ hideCode, 0, 17, 37 });
        setSize (17, 30);
    }
}

int WinMovCan::codeAt (int x) const noexcept
{
    for (const auto& z : zones)
        if (x >= z.x && x < z.x + z.width)
            return z.code;

    return 0;
}

void WinMovCan::highlight (int code)
{
    if (code != highlighted)
    {
        highlighted = code;
        repaint();
    }
}

void WinMovCan::paint (juce::Graphics& g)
{
    for (const auto& z : zones)
    {
        // The lit image is the picture's second row, 15 pixels down, and is never used while
        // disabled.
        const int sourceY = (z.code == highlighted && enabled) ? rowHeight : 0;
        g.drawImage (image, z.x, rowY, z.width, rowHeight, z.sourceX, sourceY, z.width, rowHeight);
    }
}

void WinMovCan::mouseMove (const juce::MouseEvent& e)
{
    if (enabled)
        highlight (codeAt (e.x));
}

void WinMovCan::mouseExit (const juce::MouseEvent&)
{
    highlight (0);
}

void WinMovCan::mouseDown (const juce::MouseEvent& e)
{
    // A disabled strip records 0 here, which mouseUp always rejects, so it never reports.
    pressedCode = enabled ? codeAt (e.x) : 0;
}

void WinMovCan::mouseUp (const juce::MouseEvent& e)
{
    const int code = codeAt (e.x);

    if (code == 0 || code != pressedCode)
        return;

    pressedCode = 0;

    // The hide tool may delete the window holding this strip: a copy is called.
    if (auto callback = onToolClicked)
        callback (code);
}
