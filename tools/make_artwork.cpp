// Draws every picture the editor uses and writes them as PNG files.
//
//     make_artwork [output folder]      (default: editor/images)
//
// The pictures are drawn with JUCE's software renderer from paths and
// gradients only (no font files), so the output is the same on every machine.
// The list of pictures and their sizes is EditorArt's.

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <iostream>

#include "editor/EditorArt.h"
#include "editor/controls/PanelDrawing.h"

using namespace juce;

namespace
{
//==============================================================================
// Colours of the panel family.
const Colour panelDark { 0xff141416 };
const Colour panelMid { 0xff24262a };
const Colour steel { 0xff8e949c };
const Colour steelLight { 0xffd8dde3 };
const Colour ledRed { 0xffe8402f };
const Colour ledRedDark { 0xff3a1512 };
const Colour amber { 0xffffb347 };
const Colour teal { 0xff38c6d9 };
const Colour ivory { 0xfff3f0e8 };

constexpr float pi = MathConstants<float>::pi;

//==============================================================================
// A monoline lettering of our own for the few words the pictures carry. Each glyph
// is a path on a grid 10 units high; widths follow from the paths.
const char* glyphPath (juce_wchar c)
{
    // Returns the SVG path of one glyph on the 10-unit grid, or nullptr for any character not
    // listed: lowercase, space and most punctuation fall through to default. Every letter in the
    // words drawAboutPanel draws has a case here; anything else becomes a blank advance in
    // letteringPath.
    switch (c)
    {
        case 'A': return "M0 10 L3 0 L6 10 M1 6.6 L5 6.6";
        case 'B': return "M0 5 L3.6 5 Q5.6 5 5.6 2.5 Q5.6 0 3.6 0 L0 0 L0 10 L4 10 Q6 10 6 7.5 Q6 5 4 5";
        case 'D': return "M0 0 L0 10 L2.8 10 Q6 10 6 5 Q6 0 2.8 0 Z";
        case 'E': return "M5.6 0 L0 0 L0 10 L5.6 10 M0 5 L4.4 5";
        case 'F': return "M5.6 0 L0 0 L0 10 M0 5 L4.4 5";
        case 'G': return "M5.8 2 Q5 0 3 0 Q0 0 0 5 Q0 10 3 10 Q6 10 6 7 L6 5.6 L3.4 5.6";
        case 'H': return "M0 0 L0 10 M6 0 L6 10 M0 5 L6 5";
        case 'I': return "M0 0 L0 10";
        case 'L': return "M0 0 L0 10 L5.4 10";
        case 'M': return "M0 10 L0 0 L3.6 6.5 L7.2 0 L7.2 10";
        case 'N': return "M0 10 L0 0 L6 10 L6 0";
        case 'O': return "M3 0 Q6.2 0 6.2 5 Q6.2 10 3 10 Q-0.2 10 -0.2 5 Q-0.2 0 3 0 Z";
        case 'P': return "M0 10 L0 0 L3.8 0 Q6 0 6 2.8 Q6 5.6 3.8 5.6 L0 5.6";
        case 'R': return "M0 10 L0 0 L3.8 0 Q6 0 6 2.8 Q6 5.6 3.8 5.6 L0 5.6 M3.4 5.6 L6 10";
        case 'T': return "M0 0 L6 0 M3 0 L3 10";
        case 'U': return "M0 0 L0 7 Q0 10 3 10 Q6 10 6 7 L6 0";
        case 'V': return "M0 0 L3 10 L6 0";
        case 'X': return "M0 0 L6 10 M6 0 L0 10";
        case '1': return "M0 2 L2.2 0 L2.2 10";
        case '2': return "M0 2.6 Q0.4 0 3 0 Q6 0 6 2.8 Q6 4.6 3.6 6.4 L0 10 L6 10";
        case '-': return "M0 5 L3.6 5";
        default:  return nullptr;
    }
}

/** The lettering of a text: cap height h, horizontal stretch sx, letter gap in grid units. */
Path letteringPath (const String& text, float h, float sx, float gap)
{
    Path result;
    // The glyphs are drawn on a grid 10 units high, so one unit is a tenth of the cap height: at h
    // = 11 a unit is 1.1 pixels.
    const float unit = h / 10.0f;
    float x = 0.0f;

    // Iterating a juce::String yields juce_wchar code points, which is what glyphPath switches on.
    for (auto c : text)
    {
        if (auto* svg = glyphPath (c))
        {
            auto glyph = Drawable::parseSVGPath (svg);
            // The glyph's own bounds give both its left overshoot (the O starts at -0.2) and its
            // advance width.
            const auto bounds = glyph.getBounds();
            // Shifts the glyph so its left edge sits at 0, scales it (only the horizontal axis
            // takes sx), then moves it to the pen position. Only x is shifted, so every glyph
            // keeps the grid's top at y = 0 and all letters share one baseline.
            glyph.applyTransform (AffineTransform::translation (-bounds.getX(), 0.0f)
                                      .scaled (unit * sx, unit)
                                      .translated (x, 0.0f));
            result.addPath (glyph);
            // Advances the pen by the glyph's width plus the gap, in grid units scaled to pixels.
            // For 'A' (width 6) with gap 2.6, h = 11 and sx = 1, the pen moves (6 + 2.6) * 1.1 =
            // 9.46 pixels.
            x += (bounds.getWidth() + gap) * unit * sx;
        }
        else
        {
            // A character without a glyph leaves a fixed gap of 4 grid units, 4.4 pixels at h =
            // 11; this is how spaces between words come out.
            x += 4.0f * unit * sx;
        }
    }

    return result;
}

/** Strokes lettering into the graphics with its top-left at (x, y). */
void drawLettering (Graphics& g, const String& text, float x, float y, float h, float stroke,
                    Colour colour, float sx = 1.0f, float gap = 2.6f)
{
    // The lettering is built at the origin and then moved, so (x, y) is where the glyph grid's
    // top-left lands. The stroke is centred on the path, so half its width reaches above and left
    // of that point.
    auto path = letteringPath (text, h, sx, gap);
    path.applyTransform (AffineTransform::translation (x, y));
    g.setColour (colour);
    g.strokePath (path, PathStrokeType (stroke, PathStrokeType::curved, PathStrokeType::rounded));
}

float letteringWidth (const String& text, float h, float stroke, float sx = 1.0f, float gap = 2.6f)
{
    // The path bounds measure the stroke's centre line; adding one full stroke width counts the
    // half stroke that sticks out on each side.
    return letteringPath (text, h, sx, gap).getBounds().getWidth() + stroke;
}

//==============================================================================
// Small drawing helpers.
void fillVertical (Graphics& g, Rectangle<float> r, Colour top, Colour bottom, float corner = 0.0f)
{
    // A linear, non-radial gradient from r's top edge to its bottom edge, so the colour varies
    // only vertically.
    g.setGradientFill (ColourGradient (top, r.getX(), r.getY(), bottom, r.getX(), r.getBottom(), false));

    // A corner of 0 or less takes the plain rectangle fill.
    if (corner > 0.0f)
        g.fillRoundedRectangle (r, corner);
    else
        g.fillRect (r);
}

void outline (Graphics& g, Rectangle<float> r, Colour colour, float corner, float width = 1.0f)
{
    g.setColour (colour);
    // The stroke is centred on the outline, so insetting by half its width keeps the whole line
    // inside r.
    g.drawRoundedRectangle (r.reduced (width * 0.5f), corner, width);
}

/** A round LED with a bezel; lit LEDs get a hot centre and a soft glow. */
void drawLed (Graphics& g, Rectangle<float> r, Colour lit, bool on)
{
    const auto c = r.getCentre();
    g.setColour (Colour (0xff050505));
    // The bezel is the full circle of r in near-black; the lens is drawn over it.
    g.fillEllipse (r);

    // The lens is inset by 14 % of the width on each side: a 10-pixel LED gets a 7.2-pixel lens.
    const auto lens = r.reduced (r.getWidth() * 0.14f);
    // An unlit LED keeps its hue but is darkened and partly desaturated, so on and off frames stay
    // recognisably the same colour.
    const auto base = on ? lit : lit.darker (2.2f).withMultipliedSaturation (0.7f);
    // A radial gradient (the final true) centred a little above the lens centre and reaching to
    // the lens bottom, which gives the lens a domed look.
    g.setGradientFill (ColourGradient (on ? lit.brighter (0.9f) : base.brighter (0.3f), c.x, c.y - lens.getHeight() * 0.2f,
                                       on ? lit.darker (0.4f) : base.darker (0.6f), c.x, lens.getBottom(), true));
    g.fillEllipse (lens);

    // A white highlight band across the top 38 % of the lens, narrowed by 22 % of the width on
    // each side; it is stronger when lit.
    g.setColour (Colours::white.withAlpha (on ? 0.55f : 0.18f));
    g.fillEllipse (lens.withHeight (lens.getHeight() * 0.38f).reduced (lens.getWidth() * 0.22f, 0.0f)
                       .translated (0.0f, lens.getHeight() * 0.06f));
}

/** A rectangular LED lens (lamp). */
void drawLamp (Graphics& g, Rectangle<float> r, Colour lit, bool on)
{
    g.setColour (Colour (0xff060606));
    g.fillRoundedRectangle (r, 2.5f);

    // The lens is inset 1.5 pixels so a dark rim of the housing shows all round.
    const auto lens = r.reduced (1.5f);
    if (on)
        fillVertical (g, lens, lit.brighter (0.7f), lit.darker (0.3f), 1.8f);
    else
        fillVertical (g, lens, lit.darker (1.9f).withMultipliedSaturation (0.8f), lit.darker (3.0f), 1.8f);

    // A highlight over the top 35 % of the lens, brighter when lit, as for the round LED.
    g.setColour (Colours::white.withAlpha (on ? 0.45f : 0.12f));
    g.fillRoundedRectangle (lens.withHeight (lens.getHeight() * 0.35f).reduced (1.5f, 0.5f).translated (0.0f, 0.5f), 1.0f);
}

void drawTriangle (Graphics& g, Point<float> centre, float size, float angle, Colour colour)
{
    Path p;
    // At angle 0 the apex points up (y = -size / 2) and the base lies at +0.4 size, so the
    // triangle sits slightly below its centre point.
    p.addTriangle (0.0f, -size * 0.5f, size * 0.5f, size * 0.4f, -size * 0.5f, size * 0.4f);
    // Rotation is about the origin before translating, and JUCE's rotation turns clockwise on
    // screen: -pi / 2 points the apex left, pi / 2 right, pi down.
    p.applyTransform (AffineTransform::rotation (angle).translated (centre));
    g.setColour (colour);
    g.fillPath (p);
}

/** A brushed-metal panel background with a bevelled edge. */
void drawPanel (Graphics& g, Rectangle<float> r, float corner)
{
    fillVertical (g, r, Colour (0xff2a2c31), Colour (0xff131416), corner);

    // The fixed seed makes the brushed lines identical on every run, so the PNGs do not change
    // between builds.
    Random random (7);
    g.saveState();
    // The clip is saved and restored so the line loop cannot draw outside r's pixel bounds while
    // the outlines that follow are drawn unclipped.
    g.reduceClipRegion (r.toNearestInt());

    // One faint white line per pixel row with a random alpha between 0.012 and 0.030 gives the
    // brushed texture.
    for (float y = r.getY(); y < r.getBottom(); y += 1.0f)
    {
        g.setColour (Colours::white.withAlpha (0.012f + 0.018f * random.nextFloat()));
        g.drawHorizontalLine ((int) y, r.getX(), r.getRight());
    }

    g.restoreState();
    // A light outer edge and a dark edge one pixel inside form the bevel; the inner corner radius
    // is one smaller so the two stay concentric.
    outline (g, r, Colour (0xff3d4047), corner);
    outline (g, r.reduced (1.0f), Colour (0xff0a0a0b), corner - 1.0f);
}

//==============================================================================
// The wordmark and the emblem.
Path wordmarkPath (float h, float letterWidth, float gap)
{
    // Extended geometric capitals: the O is a stadium, the rest are straight strokes.
    Path p;
    // Each letter occupies w pixels and next() advances by w + gap, so six letters span 6w + 5gap
    // before stroking.
    const float w = letterWidth;
    float x = 0.0f;

    auto next = [&] { x += w + gap; };

    p.startNewSubPath (x, 0.0f);          p.lineTo (x + w, 0.0f);              // T
    p.startNewSubPath (x + w * 0.5f, 0.0f); p.lineTo (x + w * 0.5f, h);
    next();
    // A rounded rectangle with corner radius h / 2 has fully round ends: the stadium-shaped O.
    p.addRoundedRectangle (x, 0.0f, w, h, h * 0.5f);                             // O
    next();
    p.startNewSubPath (x, h);             p.lineTo (x, 0.0f);                   // N
    p.lineTo (x + w, h);                  p.lineTo (x + w, 0.0f);
    next();
    p.startNewSubPath (x, 0.0f);          p.lineTo (x + w * 0.5f, h);           // V
    p.lineTo (x + w, 0.0f);
    next();
    p.startNewSubPath (x + w, 0.0f);      p.lineTo (x, 0.0f);                   // E
    p.lineTo (x, h);                      p.lineTo (x + w, h);
    // The E's middle bar stops at 78 % of the letter width.
    p.startNewSubPath (x, h * 0.5f);      p.lineTo (x + w * 0.78f, h * 0.5f);
    next();
    p.startNewSubPath (x, 0.0f);          p.lineTo (x + w, h);                  // X
    p.startNewSubPath (x + w, 0.0f);      p.lineTo (x, h);
    return p;
}

void drawWordmark (Graphics& g, Rectangle<float> area, float stroke)
{
    // Taking the stroke off the height keeps the stroked letters, which grow by half a stroke top
    // and bottom, inside the area. For the logo (height 31, stroke 5) h = 26, letters are 28.08
    // wide with 10.92 gaps, about 228 pixels wide once stroked.
    const float h = area.getHeight() - stroke;
    auto path = wordmarkPath (h, h * 1.08f, h * 0.42f);
    // Converting the stroke into a filled outline lets the letters take a gradient fill and a
    // shadow; mitred joins and square caps keep the corners sharp.
    PathStrokeType (stroke, PathStrokeType::mitered, PathStrokeType::square).createStrokedPath (path, path);

    const auto bounds = path.getBounds();
    // Centres the stroked letters on the area by their actual bounds, whatever the letter width
    // works out to.
    path.applyTransform (AffineTransform::translation (area.getCentreX() - bounds.getCentreX(),
                                                       area.getCentreY() - bounds.getCentreY()));

    g.setColour (Colours::black.withAlpha (0.6f));
    // The shadow is filled first, offset 1 right and 1.5 down, so the metal covers all of it but
    // that offset edge.
    g.fillPath (path, AffineTransform::translation (1.0f, 1.5f));

    const auto b = path.getBounds();
    // The vertical gradient has two stops only 4 % apart at the middle, a hard light-to-dark step
    // across the letters like a polished edge.
    ColourGradient metal (Colour (0xfff4f6f8), 0.0f, b.getY(), Colour (0xff8d939b), 0.0f, b.getBottom(), false);
    metal.addColour (0.48, Colour (0xffd0d5db));
    metal.addColour (0.52, Colour (0xffa9afb7));
    g.setGradientFill (metal);
    g.fillPath (path);
}

Image drawLogoWordmark (Image image)
{
    Graphics g (image);
    drawWordmark (g, { 6.0f, 6.0f, 263.0f, 31.0f }, 5.0f);

    // A red indicator under the V: the panel's one warm accent.
    g.setColour (ledRed);
    // The accent bar runs from x 4 to 271, almost the full width under the wordmark's area.
    g.fillRoundedRectangle (4.0f, 39.5f, 267.0f, 2.0f, 1.0f);
    return image;
}

Path emblemWave (Rectangle<float> r)
{
    // One cycle that turns from a sine into a square: the emblem of a shaping oscillator.
    Path wave;
    // 120 segments, 121 points, across one cycle.
    const int steps = 120;

    for (int i = 0; i <= steps; ++i)
    {
        const float t = (float) i / (float) steps;
        const float sine = std::sin (t * 2.0f * pi);
        // tanh of a steeply scaled sine is nearly a square wave: at sine = 0.5, tanh(4.5) is about
        // 0.9998.
        const float square = std::tanh (sine * 9.0f);
        // The blend weight rises with the position along the cycle, so the left end is a pure sine
        // and the right end almost square.
        const float mix = t;
        // Positive values go up, and the amplitude is half the height: at t = 0.25 both shapes are
        // about 1, so the point sits at the top edge.
        const float y = r.getCentreY() - (sine * (1.0f - mix) + square * mix) * r.getHeight() * 0.5f;
        const float x = r.getX() + t * r.getWidth();

        if (i == 0)
            wave.startNewSubPath (x, y);
        else
            wave.lineTo (x, y);
    }

    return wave;
}

Image drawLogoMark (Image image)
{
    Graphics g (image);
    const Rectangle<float> r (3.0f, 3.0f, 107.0f, 50.0f);
    g.setColour (steelLight);
    g.drawRoundedRectangle (r, 11.0f, 5.0f);
    g.setColour (ledRed);
    // The wave fills the frame minus 16 pixels left and right and 12 top and bottom, a 75 by 26
    // area, and is stroked round so its ends are capped.
    g.strokePath (emblemWave (r.reduced (16.0f, 12.0f)), PathStrokeType (6.0f, PathStrokeType::curved, PathStrokeType::rounded));
    return image;
}

//==============================================================================
// LEDs, switches and small buttons.
Image drawCheckLed (Image image, bool on)
{
    Graphics g (image);
    drawLed (g, { 2.0f, 0.5f, 10.0f, 10.0f }, ledRed, on);
    return image;
}

Image drawCheckBox (Image image, int look)
{
    // A small slide switch: 0 off (knob left), 1 on (knob right, lit), 2 held.
    Graphics g (image);
    const Rectangle<float> track (0.5f, 0.5f, 19.0f, 10.0f);
    const Colour fill = look == 1 ? amber : (look == 2 ? Colour (0xff6b5a3c) : Colour (0xff2c2e33));
    // Darker at the top and lighter at the bottom, so the track reads as recessed.
    fillVertical (g, track, fill.darker (0.5f), fill.brighter (0.15f), 5.0f);
    outline (g, track, Colour (0xff050505), 5.0f);

    // The 9-pixel knob sits at x 1 when off, 10 when on (its right edge at 19, at the track's end)
    // and 5.5, midway, when held.
    const float knobX = look == 1 ? 10.0f : (look == 2 ? 5.5f : 1.0f);
    const Rectangle<float> knob (knobX, 1.0f, 9.0f, 9.0f);
    g.setGradientFill (ColourGradient (steelLight, knob.getCentreX(), knob.getY(), steel.darker (0.6f), knob.getCentreX(), knob.getBottom(), false));
    g.fillEllipse (knob);
    g.setColour (Colour (0xff101010));
    g.drawEllipse (knob, 0.7f);
    return image;
}

Image drawSwitchLed (Image image)
{
    Graphics g (image);
    const Colour green (0xff5ee27a);
    // Two frames side by side: off on the left (14 wide) and on on the right (13 wide), with one
    // pixel between.
    drawLamp (g, { 0.0f, 0.0f, 14.0f, 9.0f }, green, false);
    drawLamp (g, { 15.0f, 0.0f, 13.0f, 9.0f }, green, true);
    return image;
}

Image drawLampStrip (Image image)
{
    Graphics g (image);
    // Two 20-pixel frames: unlit at x 0, lit at x 20.
    drawLamp (g, { 0.0f, 0.0f, 20.0f, 12.0f }, ledRed, false);
    drawLamp (g, { 20.0f, 0.0f, 20.0f, 12.0f }, ledRed, true);
    return image;
}

Image drawWindowTools (Image image)
{
    // Three tool zones (minimise, full screen, hide); the lower row is the highlighted look.
    Graphics g (image);

    for (int row = 0; row < 2; ++row)
    {
        const bool hot = row == 1;
        // Each row is 15 pixels tall; row 0 is the normal look and row 1 the highlighted one.
        const float y = row * 15.0f;
        const Rectangle<float> zones[] = { { 1.0f, y + 1.0f, 17.0f, 13.0f },
                                           { 20.0f, y + 1.0f, 16.0f, 13.0f },
                                           { 38.0f, y + 1.0f, 15.0f, 13.0f } };

        for (int z = 0; z < 3; ++z)
        {
            // In the highlighted row the third zone turns red while the other two only lighten.
            const auto back = hot ? (z == 2 ? Colour (0xffb3261e) : Colour (0xff4a4f57)) : Colour (0xff25272b);
            fillVertical (g, zones[z], back.brighter (0.15f), back.darker (0.2f), 2.0f);
            outline (g, zones[z], Colour (0xff060606), 2.0f);
        }

        const auto ink = hot ? Colours::white : Colour (0xffb8bec6);
        g.setColour (ink);
        // The first zone's mark is a low bar near the zone's bottom.
        g.fillRect (5.5f, y + 9.5f, 9.0f, 1.6f);
        // The second zone's mark is a window outline whose top is filled solid to a thicker title
        // bar.
        g.drawRect (Rectangle<float> (23.5f, y + 4.0f, 9.0f, 7.0f), 1.3f);
        g.fillRect (23.5f, y + 4.0f, 9.0f, 2.2f);

        Path cross;
        // The third zone's mark is a cross, stroked at 1.6 pixels.
        cross.startNewSubPath (42.0f, y + 4.0f); cross.lineTo (49.0f, y + 11.0f);
        cross.startNewSubPath (49.0f, y + 4.0f); cross.lineTo (42.0f, y + 11.0f);
        g.strokePath (cross, PathStrokeType (1.6f));
    }

    return image;
}

Image drawLcdBackground (Image image)
{
    Graphics g (image);
    const auto all = image.getBounds().toFloat();
    fillVertical (g, all, Colour (0xff3a3d42), Colour (0xff16171a), 5.0f);
    outline (g, all, Colour (0xff050505), 5.0f);

    // The glass is inset 4 pixels left and right and 3.5 top and bottom from the case.
    const auto glass = all.reduced (4.0f, 3.5f);
    ColourGradient glassFill (Colour (0xff141b22), 0.0f, glass.getY(), Colour (0xff070a0d), 0.0f, glass.getBottom(), false);
    g.setGradientFill (glassFill);
    g.fillRoundedRectangle (glass, 3.0f);

    // The dot matrix behind the characters, just visible.
    g.setColour (Colour (0xff1a242e));
    // A 1.5-pixel dot every 3 pixels in both directions, in a colour only slightly lighter than
    // the glass.
    for (float y = glass.getY() + 2.0f; y < glass.getBottom() - 1.0f; y += 3.0f)
        for (float x = glass.getX() + 2.0f; x < glass.getRight() - 1.0f; x += 3.0f)
            g.fillRect (x, y, 1.5f, 1.5f);

    g.setColour (Colour (0x50ffc2a6));
    g.drawHorizontalLine (30, glass.getX() + 7.0f, glass.getRight() - 7.0f);

    // Glare across the upper half of the glass.
    Path glare;
    // The glare is a rounded band over the top 42 % of the glass, fading from 7 % white to
    // nothing.
    glare.addRoundedRectangle (glass.getX() + 1.0f, glass.getY() + 1.0f, glass.getWidth() - 2.0f, glass.getHeight() * 0.42f, 2.5f);
    g.setGradientFill (ColourGradient (Colours::white.withAlpha (0.07f), 0.0f, glass.getY(),
                                       Colours::white.withAlpha (0.0f), 0.0f, glass.getY() + glass.getHeight() * 0.42f, false));
    g.fillPath (glare);
    outline (g, glass, Colour (0xff000000), 3.0f, 1.5f);
    return image;
}

Image drawZoomGrip (Image image)
{
    // The label part (x < 39) carries the zoom percentage in black; the handle drags.
    Graphics g (image);
    // The light label part spans x 0 to 38.5; the dark handle from 39 to 50 is drawn separately.
    fillVertical (g, { 0.5f, 0.5f, 37.5f, 13.0f }, Colour (0xffd3d6da), Colour (0xff9ea3a9), 2.0f);
    outline (g, { 0.0f, 0.0f, 38.5f, 14.0f }, Colour (0xff2a2c30), 2.0f);
    fillVertical (g, { 39.5f, 0.5f, 10.0f, 13.0f }, Colour (0xff4a4e55), Colour (0xff25272b), 2.0f);
    outline (g, { 39.0f, 0.0f, 11.0f, 14.0f }, Colour (0xff0a0a0b), 2.0f);
    // Angle 0 gives the upper triangle pointing up and pi the lower one pointing down.
    drawTriangle (g, { 44.5f, 3.8f }, 5.0f, 0.0f, steelLight);
    drawTriangle (g, { 44.5f, 10.2f }, 5.0f, pi, steelLight);
    return image;
}

Image drawPageScroller (Image image)
{
    // x 0..12: the background column; 13..26 and 27..40: the arrows; 41..100: the thumb.
    Graphics g (image);
    fillVertical (g, { 0.0f, 0.0f, 13.0f, 14.0f }, Colour (0xff1d1e21), Colour (0xff0c0c0d));
    g.setColour (Colour (0xff33363b));
    g.drawHorizontalLine (0, 0.0f, 13.0f);

    for (int i = 0; i < 2; ++i)
    {
        // The two arrow boxes start at x 13.5 and 27.5, 14 pixels apart.
        const Rectangle<float> box (13.5f + 14.0f * (float) i, 1.0f, 13.0f, 12.0f);
        fillVertical (g, box, Colour (0xff4b4f56), Colour (0xff26282c), 2.0f);
        outline (g, box, Colour (0xff070707), 2.0f);
        // Frame 0 gets the left-pointing arrow (-pi / 2) and frame 1 the right-pointing one.
        drawTriangle (g, box.getCentre(), 6.0f, i == 0 ? -pi * 0.5f : pi * 0.5f, steelLight);
    }

    const Rectangle<float> thumb (41.5f, 1.5f, 59.0f, 11.0f);
    fillVertical (g, thumb, Colour (0xffc9ced4), Colour (0xff7d838b), 4.0f);
    outline (g, thumb, Colour (0xff202226), 4.0f);
    g.setColour (Colour (0xff4e535a));
    // Three grip ridges at the thumb's centre and 4 pixels either side.
    for (int i = -1; i <= 1; ++i)
        g.fillRect (thumb.getCentreX() + 4.0f * (float) i - 0.5f, 4.5f, 1.2f, 5.0f);

    return image;
}

//==============================================================================
// Strips of frames: every frame shows a different value.
void drawKnobFrame (Graphics& g, Point<float> c, float value)
{
    // The knobs on the pages draw themselves with the same function at their scale.
    PanelDrawing::drawKnob (g, c, 1.0f, value);
}

Image drawKnobStrip (Image image)
{
    Graphics g (image);

    // Frame f shows the value f / 60, so frame 30 shows 0.5; each knob is centred 19 pixels into
    // its frame and 17 pixels down.
    for (int f = 0; f < EditorArt::numKnobFrames; ++f)
        drawKnobFrame (g, { (float) EditorArt::knobFrameX (f) + 19.0f, 17.0f }, (float) f / 60.0f);

    return image;
}

Image drawGlobalKnobStrip (Image image)
{
    Graphics g (image);
    // Angles are measured clockwise from twelve o'clock, as addCentredArc uses them, so the arc
    // runs from -135 to +135 degrees, a 270-degree sweep.
    const float start = -0.75f * pi, sweep = 1.5f * pi;

    for (int f = 0; f < EditorArt::numGlobalKnobFrames; ++f)
    {
        // Frames are globalKnobFrameStep apart, each knob centred 28 pixels into its frame and 28
        // down.
        const Point<float> c ((float) (f * EditorArt::globalKnobFrameStep) + 28.0f, 28.0f);
        // Frame f shows f / 56: frame 28 shows 0.5, whose pointer angle is 0, straight up.
        const float value = (float) f / 56.0f;

        Path ring;
        ring.addCentredArc (c.x, c.y, 24.0f, 24.0f, 0.0f, start, start + sweep, true);
        g.setColour (Colour (0xff2b2e33));
        g.strokePath (ring, PathStrokeType (3.5f));

        // Frame 0 has value 0 and no lit arc; only the dark ring shows.
        if (f > 0)
        {
            Path lit;
            lit.addCentredArc (c.x, c.y, 24.0f, 24.0f, 0.0f, start, start + sweep * value, true);
            g.setColour (teal);
            g.strokePath (lit, PathStrokeType (3.5f, PathStrokeType::curved, PathStrokeType::rounded));
        }

        g.setGradientFill (ColourGradient (Colour (0xff4a4e55), c.x, c.y - 18.0f, Colour (0xff15161a), c.x, c.y + 18.0f, false));
        g.fillEllipse (c.x - 18.0f, c.y - 18.0f, 36.0f, 36.0f);
        g.setColour (Colour (0xff060606));
        g.drawEllipse (c.x - 18.0f, c.y - 18.0f, 36.0f, 36.0f, 1.0f);

        // sin for x and minus cos for y put angle 0 at the top and turn clockwise, the same
        // convention as the arcs, so the pointer meets the lit arc's end.
        const float angle = start + sweep * value;
        g.setColour (Colours::white);
        // The pointer runs from radius 6 to radius 15, inside the 18-pixel cap.
        g.drawLine (c.x + std::sin (angle) * 6.0f, c.y - std::cos (angle) * 6.0f,
                    c.x + std::sin (angle) * 15.0f, c.y - std::cos (angle) * 15.0f, 2.2f);
    }

    return image;
}

void drawWheelFrame (Graphics& g, float x0, float value)
{
    // A ribbed rubber wheel seen from the front: the ribs and the white marker
    // lie on a cylinder that turns with the value.
    const Rectangle<float> body (x0 + 6.0f, 4.0f, 42.0f, 192.0f);
    ColourGradient rubber (Colour (0xff0b0b0c), body.getX(), 0.0f, Colour (0xff0b0b0c), body.getRight(), 0.0f, false);
    rubber.addColour (0.45, Colour (0xff3a3c40));
    g.setGradientFill (rubber);
    g.fillRoundedRectangle (body, 6.0f);

    // The ribs are projected from a cylinder whose radius is half the body height less 2: 192 / 2
    // - 2 = 94 pixels.
    const float cy = body.getCentreY(), radius = body.getHeight() * 0.5f - 2.0f;
    // Values 0 to 1 map to a turn of -1.05 to +1.05 radians, so value 0.5 is the rest position
    // with no turn.
    const float turn = (value - 0.5f) * 2.1f;

    for (int k = -12; k <= 12; ++k)
    {
        // Ribs are 0.13 radians apart; adding the turn's remainder modulo 0.13 shifts all 25 ribs
        // together, so they appear to roll with the value while the set still covers the face.
        // std::fmod keeps the turn's sign, so negative turns move them the other way.
        const float theta = (float) k * 0.13f + std::fmod (turn, 0.13f);
        // Ribs at 1.45 radians or more from the front are dropped, where the projection would
        // crowd them into the body's ends.
        if (std::abs (theta) >= 1.45f)
            continue;

        // The rib's height is the sine projection of its angle, so ribs bunch up towards the top
        // and bottom edges.
        const float y = cy - radius * std::sin (theta);
        // cos(theta) is 1 facing the viewer and falls towards the edges; it sets both the rib's
        // darkness and its thickness (1 to 2 pixels).
        const float shade = std::cos (theta);
        g.setColour (Colour (0xff000000).withAlpha (0.55f * shade));
        g.fillRect (body.getX() + 2.0f, y, body.getWidth() - 4.0f, 1.0f + shade);
        g.setColour (Colours::white.withAlpha (0.08f * shade));
        g.fillRect (body.getX() + 2.0f, y - 1.0f, body.getWidth() - 4.0f, 1.0f);
    }

    // The marker turns by only 0.62 of the turn, at most about 0.65 radians, so it stays on the
    // visible face at both extremes.
    const float marker = cy - radius * std::sin (turn * 0.62f);
    g.setColour (Colour (0xffeeeeee));
    g.fillRoundedRectangle (body.getX() + 3.0f, marker - 2.0f, body.getWidth() - 6.0f, 4.0f, 1.5f);

    // Black fades over the top and bottom 40 pixels darken the ends to round the cylinder off.
    g.setGradientFill (ColourGradient (Colours::black.withAlpha (0.8f), 0.0f, body.getY(), Colours::transparentBlack, 0.0f, body.getY() + 40.0f, false));
    g.fillRoundedRectangle (body.withHeight (40.0f), 6.0f);
    g.setGradientFill (ColourGradient (Colours::transparentBlack, 0.0f, body.getBottom() - 40.0f, Colours::black.withAlpha (0.8f), 0.0f, body.getBottom(), false));
    g.fillRoundedRectangle (body.withTop (body.getBottom() - 40.0f), 6.0f);
}

Image drawWheelStrip (Image image)
{
    Graphics g (image);

    for (int f = 0; f < EditorArt::numWheelFrames; ++f)
        drawWheelFrame (g, (float) (f * EditorArt::wheelFrameStep), (float) f / 34.0f);

    return image;
}

//==============================================================================
// Sliders, menus and frames.
void drawArrowBox (Graphics& g, Rectangle<float> r, bool pointsLeft, bool lit)
{
    fillVertical (g, r, lit ? Colour (0xff6a6f77) : Colour (0xff3a3d43), lit ? Colour (0xff3e4248) : Colour (0xff1c1d20), 2.0f);
    outline (g, r, Colour (0xff060606), 2.0f);
    // A lit box gets an amber arrow, an unlit one a steel arrow.
    drawTriangle (g, r.getCentre(), 8.0f, pointsLeft ? -pi * 0.5f : pi * 0.5f, lit ? amber : steelLight);
}

Image drawRateBar (Image image, bool litArrows)
{
    Graphics g (image);

    // The arrows-only picture skips the bar and its segments, leaving the rest of the image
    // transparent.
    if (! litArrows)
    {
        const Rectangle<float> bar (18.0f, 1.0f, 164.0f, 16.0f);
        g.setColour (Colour (0xff060708));
        g.fillRect (bar);

        // A 3-pixel segment every 4 pixels from x 19, the last starting at 179: 41 segments.
        for (float x = bar.getX() + 1.0f; x < bar.getRight() - 1.0f; x += 4.0f)
            fillVertical (g, { x, 3.0f, 3.0f, 12.0f }, Colour (0xff2f8fa0), Colour (0xff134a55));
    }

    drawArrowBox (g, { 0.5f, 0.5f, 17.0f, 17.0f }, true, litArrows);
    drawArrowBox (g, { 182.5f, 0.5f, 17.0f, 17.0f }, false, litArrows);
    return image;
}

Image drawMenuBar (Image image)
{
    Graphics g (image);
    fillVertical (g, image.getBounds().toFloat(), Colour (0xff2c2f35), Colour (0xff131417));
    g.setColour (Colour (0xff3e424a));
    g.drawHorizontalLine (0, 0.0f, (float) image.getWidth());
    return image;
}

Image drawMenuArrow (Image image)
{
    Graphics g (image);
    fillVertical (g, image.getBounds().toFloat(), Colour (0xff3a3e45), Colour (0xff1b1d20));
    g.setColour (Colour (0xff08090a));
    g.drawVerticalLine (0, 0.0f, 18.0f);
    // Angle pi makes the triangle point down.
    drawTriangle (g, { 7.0f, 9.5f }, 6.0f, pi, Colour (0xffb6fffd));
    return image;
}

Image drawMenuFrame (Image image)
{
    Graphics g (image);
    outline (g, image.getBounds().toFloat(), Colour (0xff5c626b), 2.5f);
    return image;
}

//==============================================================================
// The about panel.
void drawWave (Graphics& g, Rectangle<float> r, Colour colour, float phase, float stroke)
{
    Path p;

    // 200 segments from left to right, 201 points.
    for (int i = 0; i <= 200; ++i)
    {
        const float t = (float) i / 200.0f;
        // sin(t * pi) is zero at both ends and 1 in the middle, so the wave tapers to the centre
        // line at its ends.
        const float env = std::sin (t * pi);
        // Two sines of 4.5 and 11.5 cycles across the width, weighted 0.6 and 0.4; their sum never
        // exceeds 1, so the wave stays within half the height of r.
        const float y = r.getCentreY() - env * r.getHeight() * 0.5f
                        * (0.6f * std::sin (t * 9.0f * pi + phase) + 0.4f * std::sin (t * 23.0f * pi + phase * 2.0f));
        const float x = r.getX() + t * r.getWidth();
        // The conditional expression only chooses which of the two void calls runs.
        i == 0 ? p.startNewSubPath (x, y) : p.lineTo (x, y);
    }

    g.setColour (colour);
    g.strokePath (p, PathStrokeType (stroke, PathStrokeType::curved, PathStrokeType::rounded));
}

Image drawAboutPanel (Image image)
{
    Graphics g (image);
    const auto all = image.getBounds().toFloat();
    drawPanel (g, all, 12.0f);

    // The wordmark is stroked at 5.6 in a 36-pixel area, so its letters are 30.4 pixels high
    // before stroking.
    drawWordmark (g, { 34.0f, 32.0f, 250.0f, 36.0f }, 5.6f);
    g.setColour (ledRed);
    g.fillRoundedRectangle (38.0f, 80.0f, 60.0f, 3.0f, 1.5f);

    // Space for the version line (drawn by the panel) lies between y 112 and 150.
    drawLettering (g, "PROGRAM EDITOR AND LIBRARIAN", 38.0f, 170.0f, 11.0f, 1.6f, steelLight, 1.0f, 3.2f);
    drawLettering (g, "FOR THE PROPHET 12 MODULE", 38.0f, 192.0f, 9.0f, 1.3f, steel, 1.0f, 3.2f);

    g.setColour (Colour (0xff3a3d43));
    g.drawHorizontalLine (232, 38.0f, all.getRight() - 38.0f);
    drawLettering (g, "HALVERDINE", 38.0f, 252.0f, 9.0f, 1.4f, steel, 1.2f, 3.6f);

    const Rectangle<float> scope (300.0f, 104.0f, 130.0f, 96.0f);
    g.setColour (Colour (0xff07090b));
    g.fillRoundedRectangle (scope, 6.0f);
    g.setColour (Colour (0xff17222a));
    // Five vertical graticule lines at each sixth of the scope's width, from 3 pixels below its
    // top to 3 above its bottom.
    for (int i = 1; i < 6; ++i)
        g.drawVerticalLine ((int) (scope.getX() + scope.getWidth() * (float) i / 6.0f), scope.getY() + 3.0f, scope.getBottom() - 3.0f);
    // Three horizontal lines at each quarter of the height.
    for (int i = 1; i < 4; ++i)
        g.drawHorizontalLine ((int) (scope.getY() + scope.getHeight() * (float) i / 4.0f), scope.getX() + 3.0f, scope.getRight() - 3.0f);

    // The same wave twice: a wide, faint stroke as glow, then the thin full-colour line over it.
    drawWave (g, scope.reduced (8.0f, 14.0f), teal.withAlpha (0.35f), 0.9f, 3.5f);
    drawWave (g, scope.reduced (8.0f, 14.0f), teal, 0.9f, 1.4f);
    outline (g, scope, Colour (0xff2c3036), 6.0f, 1.5f);

    // A screw head 14 pixels in from each of the four corners.
    for (auto corner : { Point<float> (14.0f, 14.0f), Point<float> (all.getRight() - 14.0f, 14.0f),
                         Point<float> (14.0f, all.getBottom() - 14.0f), Point<float> (all.getRight() - 14.0f, all.getBottom() - 14.0f) })
    {
        g.setGradientFill (ColourGradient (steelLight, corner.x - 2.0f, corner.y - 3.0f, steel.darker (1.0f), corner.x + 2.0f, corner.y + 3.0f, false));
        g.fillEllipse (corner.x - 4.0f, corner.y - 4.0f, 8.0f, 8.0f);
        g.setColour (Colour (0xff2a2c30));
        // The screw slot runs diagonally from lower left to upper right.
        g.drawLine (corner.x - 3.0f, corner.y + 3.0f, corner.x + 3.0f, corner.y - 3.0f, 1.2f);
    }

    return image;
}

Image drawAboutBanner (Image image)
{
    // A front view of the instrument's module: display, encoders and keys of light.
    Graphics g (image);
    const auto all = image.getBounds().toFloat();
    g.setColour (Colours::black.withAlpha (0.5f));
    // The shadow is the panel's rounded shape shifted 2 right and 3 down.
    g.fillRoundedRectangle (all.reduced (2.0f).translated (2.0f, 3.0f), 10.0f);
    // The panel is trimmed 3 pixels at the right and bottom, so the shadow shows along those
    // edges.
    drawPanel (g, all.reduced (2.0f).withTrimmedBottom (3.0f).withTrimmedRight (3.0f), 9.0f);

    const Rectangle<float> display (24.0f, 24.0f, 110.0f, 40.0f);
    g.setColour (Colour (0xff090c10));
    g.fillRoundedRectangle (display, 4.0f);
    drawWave (g, display.reduced (8.0f, 9.0f), amber, 0.3f, 1.3f);
    outline (g, display, Colour (0xff34373d), 4.0f);

    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 6; ++i)
        {
            // Two rows of six knobs, 34 pixels apart across and 52 down.
            const Point<float> c (170.0f + 34.0f * (float) i, 44.0f + 52.0f * (float) row);
            // (i * 7 + row * 3) % 11 gives a value from 0 to 10 in tenths: i = 2 on row 1 gives 17
            // % 11 = 6, so 0.6.
            const float value = (float) ((i * 7 + row * 3) % 11) / 10.0f;
            drawKnobFrame (g, c, value);
        }

    for (int i = 0; i < 8; ++i)
        drawLamp (g, { 24.0f + 14.0f * (float) i, 82.0f, 10.0f, 6.0f }, i == 2 ? ledRed : Colour (0xffff8a3d), i == 2 || i == 5);

    for (int i = 0; i < 4; ++i)
    {
        const Rectangle<float> key (24.0f + 28.0f * (float) i, 104.0f, 22.0f, 14.0f);
        fillVertical (g, key, Colour (0xff41454c), Colour (0xff1d1f22), 3.0f);
        outline (g, key, Colour (0xff060606), 3.0f);
    }

    return image;
}

//==============================================================================
// The bank browser's list.
Image drawGridRow (Image image)
{
    Graphics g (image);
    fillVertical (g, image.getBounds().toFloat(), Colour (0xff6a7078), Colour (0xff2a2d31));
    g.setColour (Colour (0xffb8c0c8));
    // A light line at the top row and a dark one at pixel row 45 frame the row.
    g.drawHorizontalLine (0, 0.0f, (float) image.getWidth());
    g.setColour (Colour (0xff000000));
    g.drawHorizontalLine (45, 0.0f, (float) image.getWidth());
    return image;
}

Image drawGridThumb (Image image)
{
    Graphics g (image);
    const Rectangle<float> r (1.5f, 0.5f, 15.0f, 30.0f);
    fillVertical (g, r, Colour (0xffc4c9cf), Colour (0xff6f757c), 4.0f);
    outline (g, r, Colour (0xff1a1b1e), 4.0f);
    g.setColour (Colour (0xff3e4248));
    // Three grip ridges at y 11, 15 and 19.
    for (int i = -1; i <= 1; ++i)
        g.fillRect (5.0f, 15.0f + 4.0f * (float) i, 8.0f, 1.2f);
    return image;
}

Image drawGlobalClose (Image image)
{
    Graphics g (image);
    const Rectangle<float> r (1.0f, 1.0f, 28.0f, 28.0f);
    g.setGradientFill (ColourGradient (Colour (0xff4a4e55), 15.0f, 1.0f, Colour (0xff1c1d20), 15.0f, 29.0f, false));
    g.fillEllipse (r);
    g.setColour (Colour (0xff060606));
    g.drawEllipse (r, 1.2f);

    Path cross;
    // The cross's arms join opposite corners of an 11-pixel square centred on the 30-pixel circle.
    cross.startNewSubPath (9.5f, 9.5f);  cross.lineTo (20.5f, 20.5f);
    cross.startNewSubPath (20.5f, 9.5f); cross.lineTo (9.5f, 20.5f);
    g.setColour (steelLight);
    g.strokePath (cross, PathStrokeType (3.0f, PathStrokeType::curved, PathStrokeType::rounded));
    return image;
}

//==============================================================================
// The keyboard panel.
Image drawKeyboardGrip (Image image)
{
    Graphics g (image);
    fillVertical (g, image.getBounds().toFloat(), Colour (0xff303237), Colour (0xff17181b));
    g.setColour (Colour (0xff4a4e55));
    g.drawHorizontalLine (0, 0.0f, 100.0f);

    // Three grooves at y 6, 10 and 14, each a dark line over a light one so it reads as cut in.
    for (int y = 6; y <= 14; y += 4)
    {
        g.setColour (Colour (0xff0b0b0c));
        g.drawHorizontalLine (y, 0.0f, 100.0f);
        g.setColour (Colour (0xff393c42));
        g.drawHorizontalLine (y + 1, 0.0f, 100.0f);
    }

    g.setColour (Colour (0xff050505));
    g.drawHorizontalLine (19, 0.0f, 100.0f);
    return image;
}

Image drawWheelHousing (Image image)
{
    Graphics g (image);
    const auto all = image.getBounds().toFloat();
    fillVertical (g, all, Colour (0xff2a2c30), Colour (0xff111214), 6.0f);
    outline (g, all, Colour (0xff3d4046), 6.0f);

    const Rectangle<float> slot (3.0f, 3.0f, 59.0f, 200.0f);
    g.setColour (Colour (0xff030303));
    g.fillRoundedRectangle (slot, 5.0f);
    outline (g, slot.expanded (0.5f), Colour (0xff4a4e55).withAlpha (0.6f), 5.5f);

    // Eleven tick marks 17.8 pixels apart, from y 14 to 192.
    for (int i = 0; i <= 10; ++i)
    {
        const float y = 14.0f + 17.8f * (float) i;
        // Only the middle tick (i = 5) is amber.
        g.setColour (i == 5 ? amber : steel);
        // Ticks 0, 5 and 10 are long (10 pixels from x 66); the others are 6 pixels from x 69, so
        // they end almost flush on the right.
        g.fillRect (i % 5 == 0 ? 66.0f : 69.0f, y, i % 5 == 0 ? 10.0f : 6.0f, 1.5f);
    }

    return image;
}

Image drawWhiteKey (Image image, bool down)
{
    Graphics g (image);
    const Rectangle<float> key (0.5f, 0.0f, 24.0f, 151.5f);
    g.setColour (Colour (0xff1a1a1a));
    // The whole image is first filled dark, so the half pixel beside the key and the strip below
    // its 151.5-pixel height show as gaps between keys.
    g.fillRect (image.getBounds());
    fillVertical (g, key, down ? Colour (0xffcfcac0) : Colour (0xffdedad2), down ? Colour (0xffe4dfd6) : ivory, 2.0f);

    // A pressed key shows a 4-pixel front lip instead of 8, as if pushed down.
    const float lip = down ? 4.0f : 8.0f;
    fillVertical (g, key.withTop (key.getBottom() - lip), Colour (0xffbab5ab), Colour (0xff8f8a80), 2.0f);
    g.setColour (Colours::black.withAlpha (down ? 0.25f : 0.12f));
    // The shadow across the key's top 6 pixels is darker when pressed.
    g.fillRect (key.withHeight (6.0f));
    return image;
}

Image drawBlackKey (Image image, bool down)
{
    Graphics g (image);
    const Rectangle<float> key (0.0f, 0.0f, 16.0f, 100.0f);
    fillVertical (g, key, Colour (0xff050505), Colour (0xff1e1f22), 2.0f);

    // The key's top surface is inset 2.5 pixels on each side; its bottom edge stops 9 pixels short
    // when up and 5 when pressed.
    const auto top = key.reduced (2.5f, 0.0f).withTrimmedBottom (down ? 5.0f : 9.0f);
    fillVertical (g, top, Colour (0xff1b1c1f), down ? Colour (0xff2d2f33) : Colour (0xff3c3f45), 1.5f);
    g.setColour (Colours::white.withAlpha (down ? 0.06f : 0.14f));
    // A thin highlight down the left edge of the top surface, fainter when pressed.
    g.fillRect (top.withWidth (1.2f).translated (1.0f, 0.0f));
    return image;
}

Image drawVelocityFrame (Image image)
{
    Graphics g (image);
    const auto all = image.getBounds().toFloat();
    g.setColour (Colour (0xff07090b));
    g.fillRoundedRectangle (all, 2.0f);
    outline (g, all, Colour (0xff4a4e55), 2.0f);
    return image;
}

/** A keyboard of white keys of width whiteWidth, with black keys at the given offsets per octave. */
void drawKeyRow (Graphics& g, Rectangle<float> r, float octaveWidth, const float* blackOffsets, float blackWidth, float blackHeight)
{
    g.setColour (ivory);
    g.fillRect (r);
    g.setColour (Colour (0xff5d5a55));
    // Seven white keys per octave: the 25-pixel mini octave gives keys about 3.57 pixels wide.
    const float whiteWidth = octaveWidth / 7.0f;

    // Dividers are drawn between white keys only; the left and right edges come from the frame
    // drawn last.
    for (float x = r.getX() + whiteWidth; x < r.getRight(); x += whiteWidth)
        g.drawVerticalLine ((int) x, r.getY(), r.getBottom());

    g.setColour (Colour (0xff111111));
    // Five black keys per octave at blackOffsets from the octave's start, so the array must hold
    // at least five offsets.
    for (float octave = r.getX(); octave < r.getRight(); octave += octaveWidth)
        for (int i = 0; i < 5; ++i)
            g.fillRect (octave + blackOffsets[i], r.getY(), blackWidth, blackHeight);

    g.setColour (Colour (0xff2a2a2a));
    g.drawRect (r, 1.0f);
}

Image drawMiniKeyboard (Image image)
{
    Graphics g (image);
    const float blacks[] = { 2.6f, 6.6f, 13.3f, 17.0f, 20.6f };
    drawKeyRow (g, image.getBounds().toFloat(), 25.0f, blacks, 2.4f, 11.0f);
    return image;
}

Image drawSplitKeyboard (Image image)
{
    Graphics g (image);
    const float blacks[] = { 4.5f, 11.5f, 25.0f, 32.0f, 39.0f };
    drawKeyRow (g, image.getBounds().toFloat(), 49.0f, blacks, 4.0f, 21.0f);
    return image;
}

//==============================================================================
// Parameter controls: knob rings, envelope, wave sketch frame, touch slider and pad.
Image drawKnobRing (Image image, int style)
{
    // Scale marks around a knob centred at (41, 39), as the pages draw them.
    Graphics g (image);
    PanelDrawing::drawKnobRing (g, { 41.0f, 39.0f }, 1.0f, style);
    return image;
}

Image drawEnvelopeBack (Image image)
{
    Graphics g (image);
    const auto all = image.getBounds().toFloat();
    g.setColour (Colour (0xff0c0e10));
    g.fillRoundedRectangle (all, 4.0f);

    const Rectangle<float> plot (16.0f, 16.0f, 186.0f, 54.0f);
    g.setColour (Colour (0xff1c2329));
    // Vertical grid lines at each tenth of the plot width, 18.6 pixels apart, reaching from y 6
    // down to the plot's bottom.
    for (float x = plot.getX(); x <= plot.getRight(); x += plot.getWidth() / 10.0f)
        g.drawVerticalLine ((int) x, 6.0f, plot.getBottom());
    // Horizontal lines at each quarter of the plot height, 13.5 pixels apart, across the image
    // less 6 pixels each side.
    for (float y = plot.getY(); y <= plot.getBottom(); y += plot.getHeight() / 4.0f)
        g.drawHorizontalLine ((int) y, 6.0f, (float) image.getWidth() - 6.0f);

    g.setColour (Colour (0xff3a4047));
    // The plot's bottom line is redrawn brighter as the baseline.
    g.drawHorizontalLine ((int) plot.getBottom(), 6.0f, (float) image.getWidth() - 6.0f);
    outline (g, all, Colour (0xff2e3238), 4.0f);
    return image;
}

Image drawEnvelopeOverlay (Image image)
{
    Graphics g (image);
    const auto all = image.getBounds().toFloat();
    // White fading to transparent over the top 55 % of the image.
    g.setGradientFill (ColourGradient (Colours::white, 0.0f, 0.0f, Colours::transparentWhite, 0.0f, all.getHeight() * 0.55f, false));
    g.fillRoundedRectangle (all.withHeight (all.getHeight() * 0.55f), 4.0f);
    return image;
}

Image drawShapeFrame (Image image)
{
    Graphics g (image);
    const auto all = image.getBounds().toFloat();
    fillVertical (g, all, Colour (0xff50555c), Colour (0xff24262a), 2.5f);
    g.setColour (Colours::black);
    // An opaque black window at (2, 2), 32 by 17 pixels, inside the bevelled frame.
    g.fillRect (2, 2, 32, 17);
    return image;
}

Image drawTouchSlider (Image image)
{
    Graphics g (image);
    const auto all = image.getBounds().toFloat();
    fillVertical (g, all, Colour (0xff1d1f22), Colour (0xff0d0e10), 4.0f);
    outline (g, all, Colour (0xff3a3d43), 4.0f);

    // Nine rows of dimples 13 pixels apart, from y 113 up to 9, in two columns at x 6 and 21.
    for (float y : { 113.0f, 100.0f, 87.0f, 74.0f, 61.0f, 48.0f, 35.0f, 22.0f, 9.0f })
        for (float x : { 6.0f, 21.0f })
        {
            g.setColour (Colour (0xff050505));
            g.fillEllipse (x - 0.5f, y - 0.5f, 9.0f, 9.0f);
            g.setColour (Colour (0xff2e3035));
            g.drawEllipse (x - 0.5f, y - 0.5f, 9.0f, 9.0f, 0.8f);
        }

    return image;
}

Image drawTouchPad (Image image)
{
    Graphics g (image);
    const auto all = image.getBounds().toFloat();
    fillVertical (g, all, Colour (0xff22252a), Colour (0xff101113), 5.0f);

    g.setColour (Colour (0xff2c3036));
    for (int i = 1; i < 6; ++i)
    {
        // The grid lines are at sixths of 90 pixels, 15 to 75, both across and down, whatever the
        // image's size.
        const float p = 90.0f * (float) i / 6.0f;
        g.drawVerticalLine ((int) p, 3.0f, 87.0f);
        g.drawHorizontalLine ((int) p, 3.0f, 87.0f);
    }

    outline (g, all, Colour (0xff4a4e55), 5.0f, 1.5f);
    return image;
}

//==============================================================================
Image draw (EditorArt::Id id)
{
    using namespace EditorArt;
    // The size of every picture comes from its EditorArt entry, so only the drawing lives here.
    const auto& e = entry (id);
    // A cleared (transparent) ARGB image in the software image type, so drawing goes through
    // JUCE's software renderer.
    Image image (Image::ARGB, e.width, e.height, true, SoftwareImageType());

    switch (id)
    {
        case logoWordmark:     return drawLogoWordmark (image);
        case logoMark:         return drawLogoMark (image);
        case checkLedOff:      return drawCheckLed (image, false);
        case checkLedOn:       return drawCheckLed (image, true);
        case checkBoxOff:      return drawCheckBox (image, 0);
        case checkBoxOn:       return drawCheckBox (image, 1);
        case checkBoxPressed:  return drawCheckBox (image, 2);
        case switchLed:        return drawSwitchLed (image);
        case windowTools:      return drawWindowTools (image);
        case lcdBackground:    return drawLcdBackground (image);
        case zoomGrip:         return drawZoomGrip (image);
        case pageScroller:     return drawPageScroller (image);
        case wheelStrip:       return drawWheelStrip (image);
        case rateBar:          return drawRateBar (image, false);
        case rateArrows:       return drawRateBar (image, true);
        case aboutPanel:       return drawAboutPanel (image);
        case aboutBanner:      return drawAboutBanner (image);
        case gridRow:          return drawGridRow (image);
        case gridThumb:        return drawGridThumb (image);
        case globalClose:      return drawGlobalClose (image);
        case globalKnobStrip:  return drawGlobalKnobStrip (image);
        case lampStrip:        return drawLampStrip (image);
        case menuBar:          return drawMenuBar (image);
        case menuArrow:        return drawMenuArrow (image);
        // The two menu frame entries share one drawing, each at its own entry's size.
        case menuFrame:
        case globalMenuFrame:  return drawMenuFrame (image);
        case keyboardGrip:     return drawKeyboardGrip (image);
        case wheelFrame:       return drawWheelHousing (image);
        case whiteKeyUp:       return drawWhiteKey (image, false);
        case whiteKeyDown:     return drawWhiteKey (image, true);
        case blackKeyUp:       return drawBlackKey (image, false);
        case blackKeyDown:     return drawBlackKey (image, true);
        case velocityFrame:    return drawVelocityFrame (image);
        case miniKeyboard:     return drawMiniKeyboard (image);
        case splitKeyboard:    return drawSplitKeyboard (image);
        case knobRingA:        return drawKnobRing (image, 0);
        case knobRingB:        return drawKnobRing (image, 1);
        case knobRingC:        return drawKnobRing (image, 2);
        case knobStrip:        return drawKnobStrip (image);
        case envelopeBack:     return drawEnvelopeBack (image);
        case envelopeOverlay:  return drawEnvelopeOverlay (image);
        case shapeFrame:       return drawShapeFrame (image);
        case touchSlider:      return drawTouchSlider (image);
        case touchPad:         return drawTouchPad (image);
        // numImages is not a picture; it falls through to the blank image returned below.
        case numImages:        break;
    }

    return image;
}

bool writePng (const Image& image, const File& file)
{
    // JUCE's FileOutputStream writes after the end of an existing file, so the old PNG is deleted
    // first to replace it.
    file.deleteFile();
    FileOutputStream out (file);
    // A stream that failed to open returns false before any encoding is tried.
    return out.openedOk() && PNGImageFormat().writeImageToStream (image, out);
}
}

//==============================================================================
int main (int argc, char** argv)
{
    // A relative folder is resolved against the current working directory; with no argument the
    // pictures go to editor/images there.
    const File folder = File::getCurrentWorkingDirectory().getChildFile (argc > 1 ? argv[1] : "editor/images");

    // createDirectory also succeeds when the folder already exists.
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    // Every id from 0 up to numImages is drawn in turn, and its file name comes from EditorArt as
    // well.
    for (int i = 0; i < EditorArt::numImages; ++i)
    {
        const auto id = (EditorArt::Id) i;
        const auto file = folder.getChildFile (EditorArt::fileName (id));

        // The first picture that cannot be written ends the run with status 1; pictures written
        // before it stay on disk.
        if (! writePng (draw (id), file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
    }

    std::cout << EditorArt::numImages << " pictures written to " << folder.getFullPathName() << "\n";
    return 0;
}
