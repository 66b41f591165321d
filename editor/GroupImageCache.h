#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class GroupClass;

//==============================================================================
/**
    Draws a parameter group through an image of its own: a paint draws again
    only what its controls asked to have repainted, and the rest is copied.

    When an editor closes, the images of its groups are kept for the next
    editor of the process (one per group and layer): a group that would draw
    the same picture (same place, size and values shown) starts from it
    instead of drawing every control again. Message thread only.
*/
class GroupImageCache : public juce::CachedComponentImage
{
public:
    /** The group's cache (the group owns it through setCachedComponentImage). */
    explicit GroupImageCache (GroupClass&);
    ~GroupImageCache() override;

    /** Keeps the picture for the next editor's group, if it is up to date (the group closes). */
    void keepForNextEditor();

    void paint (juce::Graphics&) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

    /** A fingerprint of what the group shows at this size: equal fingerprints, equal pictures. */
    static juce::uint64 lookOf (const GroupClass&, juce::Rectangle<int> imageBounds);

    /** Forgets the images kept for the next editor. */
    static void forgetKeptImages();

private:
    void takeKeptImage (juce::Rectangle<int> imageBounds);

    GroupClass& owner;
    juce::Image image;
    juce::RectangleList<int> validArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroupImageCache)
};
