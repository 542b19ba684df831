#pragma once

#include "platform/controls/control.h"
#include "platform/display/syscolors.h"
#include "platform/painting/canvas.h"

#include <QColor>

namespace platform {

// A picture box: a control with a canvas of its own, a background colour, an
// optional sunken border and a picture; it takes the focus when pressed.
// A colour given as a system colour is read from the palette each time it is
// used (a copy of the box takes it as such); by default the background is
// the button face and the foreground the window text.
class PictureBox : public Control, public Drawable {
    Q_OBJECT
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor STORED false)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE setForeColor STORED false)
    Q_PROPERTY(platform::ColourSetting backColourSetting READ backColourSetting WRITE setBackColourSetting)
    Q_PROPERTY(platform::ColourSetting foreColourSetting READ foreColourSetting WRITE setForeColourSetting)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(int ScaleMode READ ScaleMode WRITE setScaleMode)
    Q_PROPERTY(float ScaleWidth READ ScaleWidth STORED false)
    Q_PROPERTY(float ScaleHeight READ ScaleHeight STORED false)
    Q_PROPERTY(bool AutoRedraw READ AutoRedraw WRITE setAutoRedraw)
    Q_PROPERTY(platform::TiledImage Picture READ Picture WRITE setPicture)

public:
    Q_INVOKABLE explicit PictureBox(QWidget *parent = nullptr);

    QColor BackColor() const { return m_backColor.value(); }
    void setBackColor(const QColor &colour);
    void setBackColor(SystemColour colour);
    QColor ForeColor() const { return m_foreColor.value(); }
    void setForeColor(const QColor &colour) { m_foreColor = {colour, std::nullopt}; }
    void setForeColor(SystemColour colour) { m_foreColor = {{}, colour}; }
    ColourSetting backColourSetting() const { return m_backColor; }
    void setBackColourSetting(const ColourSetting &colour);
    ColourSetting foreColourSetting() const { return m_foreColor; }
    void setForeColourSetting(const ColourSetting &colour) { m_foreColor = colour; }
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    int ScaleMode() const { return m_canvas.scaleMode(); }
    void setScaleMode(int mode) { m_canvas.setScaleMode(mode); }
    float ScaleWidth() const { return m_canvas.scaleWidth(); }
    float ScaleHeight() const { return m_canvas.scaleHeight(); }
    bool AutoRedraw() const { return m_canvas.autoRedraw(); }
    void setAutoRedraw(bool on) { m_canvas.setAutoRedraw(on); }
    TiledImage Picture() const { return m_canvas.picture(); }
    void setPicture(const TiledImage &picture) { m_canvas.setPicture(picture); }

    // Invokable, so that callMember can reach it by name; value, from and to use up the three
    // arguments that such a call allows.
    Q_INVOKABLE float ScaleX(float value, int from, int to) const { return m_canvas.scaleX(value, from, to); }
    Q_INVOKABLE float ScaleY(float value, int from, int to) const { return m_canvas.scaleY(value, from, to); }
    // The unfilled box between two corners in the box's own scale.
    void Line(float x1, float y1, float x2, float y2, QColor colour, bool box = true);

    Canvas &canvas() override { return m_canvas; }
    using Drawable::canvas;

signals:
    // Emitted inside each paint event, after the canvas's content is drawn and while the canvas
    // holds the painter.
    void Paint();

protected:
    float ownX(float pixels) const override { return m_canvas.fromPixelsX(pixels); }
    float ownY(float pixels) const override { return m_canvas.fromPixelsY(pixels); }
    QAccessible::Role kindRole() const override { return QAccessible::Graphic; }
    void paintEvent(QPaintEvent *event) override;

private:
    Canvas m_canvas;
    ColourSetting m_backColor{{}, SystemColour::ButtonFace};
    ColourSetting m_foreColor{{}, SystemColour::WindowText};
    // Has to agree with the two-pixel margins that the constructor sets.
    int m_borderStyle = 1;
};

} // namespace platform
