#pragma once
// The controls of the skinned windows: images, paint boxes and panels over QWidget, with the
// mouse events, hints and numbered cursors the windows rely on.
#include "platform/ui/Graphics.h"

#include <QRegion>
#include <QWidget>

#include <functional>
#include <string>

class QCursor;
class QMouseEvent;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShift : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };

class TShiftState {
public:
    TShiftState() = default;
    explicit TShiftState(unsigned bits) : bits_(bits) {}
    bool Contains(TShift s) const { return (bits_ & s) != 0; }
    TShiftState operator+(TShift s) const { return TShiftState(bits_ | s); }

private:
    unsigned bits_ = 0;
};

// The shift state of the modifier keys held.
TShiftState ShiftOf(Qt::KeyboardModifiers keys);
// The window layer's view of a Qt mouse event: its button (IsButton: one the windows know),
// and the shift state with the buttons held.
bool IsButton(Qt::MouseButton button);
TMouseButton ButtonOf(Qt::MouseButton button);
TShiftState ShiftOf(const QMouseEvent* event);
// Whether a point relative to a control lies over it; the right and bottom edges count as
// inside. A left-button release there is a click.
bool PointInsideControl(int X, int Y, int Width, int Height);

using TNotifyEvent = std::function<void(QObject* Sender)>;
using TMouseEvent = std::function<void(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject* Sender, TShiftState Shift, int X, int Y)>;

// Runs an event handler; an exception that escapes it is shown in a message box titled with
// the application title, and the program carries on.
void RunHandler(const std::function<void()>& handler);

// Where a control sits in its parent: aligned controls take, in their creation order, the top,
// bottom, left and right strips of what their parent has left (keeping their own height or
// width), and the client control the rest. Hidden controls take nothing.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
// Lays out PARENT's aligned controls; runs whenever the parent's size or an aligned
// control's size, alignment or visibility changes.
void AlignControls(QWidget* parent);

// The application's numbered cursors. Number 0 and every number without a cursor show the
// default cursor; registering or removing a number updates every control that shows it.
constexpr int crDefault = 0;
void SetScreenCursor(int number, const QCursor& cursor);
void RemoveScreenCursor(int number);
bool HasScreenCursor(int number);
// Gives a widget the screen cursor NUMBER, now and whenever that cursor is set or removed.
void SetWidgetCursor(QWidget& widget, int number);
int WidgetCursor(const QWidget& widget);

// A control placed on a form or panel. Visible is the control's own flag.
class TControl : public QWidget {
    Q_OBJECT
public:
    explicit TControl(QWidget* parent);

    std::string Name() const { return objectName().toStdString(); }
    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetBounds(int left, int top, int width, int height);
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool visible);
    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);

    std::string Hint() const { return toolTip().toStdString(); }
    void SetHint(const std::string& hint) { setToolTip(QString::fromStdString(hint)); }
    int Cursor() const { return WidgetCursor(*this); }
    void SetCursor(int number) { SetWidgetCursor(*this, number); }

    // Mouse-down, -move and -up with the button, the shift state and the position in the
    // control; while a button is held the control keeps the mouse, so a drag past its edge
    // reports positions outside it. A left press released over the control gives OnClick,
    // before OnMouseUp. A second press in quick succession gives OnDblClick and a mouse-down
    // with ssDouble when OnDblClick is set, and is a plain press otherwise.
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

protected:
    // Called after every change of the control's size.
    virtual void Resized() {}

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend void AlignControls(QWidget* parent);
    void CheckSize();
    void Realign();

    TAlign align_ = alNone;
    bool clicked_ = false;
    QSize lastSize_{0, 0};
};

// Shows its picture at (0, 0), unscaled and clipped to the control.
class TImage : public TControl {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent);

    TBitmap& Picture() { return picture_; }
    const TBitmap& Picture() const { return picture_; }
    void SetPicture(const TBitmap& picture) { picture_ = picture; }
    // The picture's canvas; an empty picture first takes the control's size.
    TCanvas& Canvas();

protected:
    void Resized() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateOpaque();

    TBitmap picture_;
};

// A drawing surface that keeps what is drawn on it: the canvas may be used at any time, not
// only while painting. The kept picture follows the control's size; new area is black.
// OnPaint runs whenever the control is painted, drawing on the canvas before it is shown.
class TPaintBox : public TControl {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent);

    TCanvas& Canvas();
    const TBitmap& Picture() const { return picture_; }
    // Forgets what was drawn: the picture becomes what the controls beneath it show.
    void Clear();

    TNotifyEvent OnPaint;

protected:
    void Resized() override;
    void paintEvent(QPaintEvent* event) override;

private:
    TBitmap picture_;
    bool painting_ = false;
    QRegion drawnWhilePainting_;
};

// A plain container with a background colour.
class TPanel : public TControl {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent);

    TColor Color() const { return color_; }
    void SetColor(TColor color);

    TNotifyEvent OnResize;

protected:
    void Resized() override;
    void paintEvent(QPaintEvent* event) override;

private:
    TColor color_ = clBlack;
};
