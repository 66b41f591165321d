#include "KeyOverlay.h"
#include "PianoKey.h"

KeyOverlay::KeyOverlay (juce::Array<PianoKey*> k) : keys (std::move (k))
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

int KeyOverlay::keyAt (int x, int y) const
{
    if (numKeys < 2)
        return -1;

    const auto fx = (float) x;

    // Key 1 is the first black key: its height is the band where black keys are hit.
    if (y < keys.getUnchecked (1)->getHeight())
    {
        int result = 0;

        for (int j = 0; j < numKeys; ++j)
            if (keys.getUnchecked (j)->hitBoundary <= fx)
                result = j;

        return result;
    }

    int result = -1;

    for (int j = 0; j < numKeys; ++j)
        if (auto* key = keys.getUnchecked (j); key->getKind() == PianoKey::white && key->getX() <= x)
            result = j;

    return result;
}

void KeyOverlay::releaseAll()
{
    for (auto* key : keys)
        key->releaseKey();

    currentKey = -1;
}

void KeyOverlay::mouseDown (const juce::MouseEvent& e)
{
    if (onPressed != nullptr)
        onPressed();

    const int k = keyAt (e.x, e.y);

    if (! juce::isPositiveAndBelow (k, numKeys))
        return;

    // The pressed key is the current one, so the first move onto another key lets it go.
    currentKey = k;
    keys.getUnchecked (k)->pressKey (e.y);
}

void KeyOverlay::mouseDrag (const juce::MouseEvent& e)
{
    if (! getLocalBounds().contains (e.getPosition()))
    {
        // Off the piano: nothing keeps sounding behind the pointer.
        if (currentKey >= 0)
            keys.getUnchecked (currentKey)->releaseKey();

        currentKey = -1;
        return;
    }

    const int k = keyAt (e.x, e.y);

    if (! juce::isPositiveAndBelow (k, numKeys) || k == currentKey)
        return;

    if (currentKey < 0)
    {
        currentKey = k;
        keys.getUnchecked (k)->pressKey (e.y);
        return;
    }

    keys.getUnchecked (currentKey)->releaseKey();
    currentKey = -1;
}

void KeyOverlay::mouseUp (const juce::MouseEvent&)
{
    releaseAll();
}
