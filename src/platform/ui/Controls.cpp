/*
 * Gives Qt widgets numbered cursors, edge-aligned layout and mouse events passed on to handlers,
 * with an image, a paint box and a panel built on that base. A change of bounds, visibility or
 * alignment goes through Realign to AlignControls on the parent; a size change goes through
 * CheckSize to the control's own children and then to Resized. Pictures report what was drawn
 * through OnChange, which turns it into Qt repaints. The cursor and layout lists are static and
 * have no lock, so all of this belongs on the GUI thread.
 */
#include "platform/ui/Controls.h"

#include "platform/MessageService.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QtMath>

#include <algorithm>
#include <map>
#include <vector>

namespace {

std::map<int, QCursor>& ScreenCursors()
{
    static std::map<int, QCursor> cursors;
    return cursors;
}

int X(const QMouseEvent* event)
{
    // Rounds down rather than towards zero: -0.5 becomes -1 and counts as outside, where
    // truncation would give 0, inside.
    return qFloor(event->position().x());
}

int Y(const QMouseEvent* event)
{
    return qFloor(event->position().y());
}

} // namespace

TMouseButton ButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    // Callers filter with IsButton first; otherwise a side button would arrive here as a left one.
    default: return mbLeft;
    }
}

bool IsButton(Qt::MouseButton button)
{
    return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

bool PointInsideControl(int X, int Y, int Width, int Height)
{
    // The far edges count as inside: a control 10 wide has pixels 0 to 9, yet X = 10 is accepted.
    return X >= 0 && X <= Width && Y >= 0 && Y <= Height;
}

TShiftState ShiftOf(Qt::KeyboardModifiers keys)
{
    unsigned bits = 0;
    if (keys & Qt::ShiftModifier) bits |= ssShift;
    if (keys & Qt::AltModifier) bits |= ssAlt;
    if (keys & Qt::ControlModifier) bits |= ssCtrl;
    return TShiftState(bits);
}

TShiftState ShiftOf(const QMouseEvent* event)
{
    TShiftState shift = ShiftOf(event->modifiers());
    // On a release Qt no longer lists the released button here, so OnMouseUp sees only those still
    // held.
    const Qt::MouseButtons buttons = event->buttons();
    if (buttons & Qt::LeftButton) shift = shift + ssLeft;
    if (buttons & Qt::RightButton) shift = shift + ssRight;
    if (buttons & Qt::MiddleButton) shift = shift + ssMiddle;
    return shift;
}

// Exceptions must not pass through Qt's event code, so a handler's std::exception ends here as a
// message; other types are not caught.
void RunHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        MessageDlg(ApplicationTitle(), e.what(), TMessageKind::mkError);
    }
}

namespace {

constexpr const char* CursorProperty = "screenCursor";

void ApplyCursor(QWidget& widget)
{
    // A number with no cursor registered falls back to the parent's cursor; the number stays on
    // the widget, so a later SetScreenCursor takes effect.
    const auto found = ScreenCursors().find(WidgetCursor(widget));
    if (found == ScreenCursors().end())
        widget.unsetCursor();
    else
        widget.setCursor(found->second);
}

// The widgets given a numbered cursor; a skin sets its cursors one by one before the windows
// show, so only these are looked through.
std::vector<QPointer<QWidget>>& CursorWidgets()
{
    static std::vector<QPointer<QWidget>> widgets;
    return widgets;
}

void RefreshScreenCursor(int number)
{
    std::vector<QPointer<QWidget>>& widgets = CursorWidgets();
    // Deleted widgets have turned their QPointer null and must go before the loop dereferences it.
    std::erase_if(widgets, [](const QPointer<QWidget>& widget) { return widget.isNull(); });
    for (const QPointer<QWidget>& widget : widgets)
        if (WidgetCursor(*widget) == number)
            ApplyCursor(*widget);
}

} // namespace

void SetWidgetCursor(QWidget& widget, int number)
{
    // The property doubles as the mark of being listed, so it is tested before it is set;
    // otherwise the widget would never be added.
    if (!widget.property(CursorProperty).isValid())
        CursorWidgets().emplace_back(&widget);
    widget.setProperty(CursorProperty, number);
    ApplyCursor(widget);
}

int WidgetCursor(const QWidget& widget)
{
    const QVariant number = widget.property(CursorProperty);
    return number.isValid() ? number.toInt() : crDefault;
}

void SetScreenCursor(int number, const QCursor& cursor)
{
    ScreenCursors()[number] = cursor;
    RefreshScreenCursor(number);
}

void RemoveScreenCursor(int number)
{
    if (ScreenCursors().erase(number))
        RefreshScreenCursor(number);
}

bool HasScreenCursor(int number)
{
    return ScreenCursors().count(number) != 0;
}

TControl::TControl(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
}

void AlignControls(QWidget* parent)
{
    // A parent being laid out is not laid out again from inside; its children's own children
    // are (a nested panel resized by the layout lays out its controls).
    static std::vector<QWidget*> aligning;
    if (!parent || std::find(aligning.begin(), aligning.end(), parent) != aligning.end())
        return;
    aligning.push_back(parent);
    QRect rest = parent->rect();
    // Indexed by TAlign, so alClient has to stay its highest value. Controls with alNone are
    // collected as well but not placed.
    std::vector<TControl*> aligned[alClient + 1];
    for (QObject* child : parent->children())
        if (auto* control = qobject_cast<TControl*>(child); control && control->Visible())
            aligned[control->Align()].push_back(control);
    std::vector<TControl*> changed;
    auto place = [&](TControl* c, const QRect& r) {
        c->setGeometry(r.x(), r.y(), std::max(r.width(), 0), std::max(r.height(), 0));
        changed.push_back(c);
    };
    // Each group cuts its strip off rest before the next. In a parent of 100 by 80, a top control
    // 20 high, a bottom one 10 high and a left one 30 wide leave the client 70 by 50 at (30, 20).
    for (TControl* c : aligned[alTop]) {
        place(c, QRect(rest.left(), rest.top(), rest.width(), c->height()));
        rest.setTop(rest.top() + c->height());
    }
    for (TControl* c : aligned[alBottom]) {
        // QRect's bottom is the last row inside, hence the + 1: with rows 20 to 79 and a height of
        // 10, the control starts at 70 and rest then ends at 69.
        place(c, QRect(rest.left(), rest.bottom() + 1 - c->height(), rest.width(), c->height()));
        rest.setBottom(rest.bottom() - c->height());
    }
    for (TControl* c : aligned[alLeft]) {
        place(c, QRect(rest.left(), rest.top(), c->width(), rest.height()));
        rest.setLeft(rest.left() + c->width());
    }
    for (TControl* c : aligned[alRight]) {
        place(c, QRect(rest.right() + 1 - c->width(), rest.top(), c->width(), rest.height()));
        rest.setRight(rest.right() - c->width());
    }
    for (TControl* c : aligned[alClient])
        place(c, rest);
    aligning.pop_back();
    // Qt holds back resize events of widgets not yet shown, so the sizes are checked here. The
    // parent has left aligning by then, so a resize handler can have it laid out again.
    for (TControl* c : changed)
        c->CheckSize();
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, std::max(width, 0), std::max(height, 0));
    Realign();
    CheckSize();
}

void TControl::SetVisible(bool visible)
{
    setVisible(visible);
    Realign();
}

void TControl::SetAlign(TAlign align)
{
    align_ = align;
    Realign();
}

void TControl::Realign()
{
    if (align_ != alNone)
        AlignControls(parentWidget());
}

void TControl::CheckSize()
{
    if (size() == lastSize_)
        return;
    // Stored before the calls below, so a nested call at the same size returns at once. Children
    // are laid out before Resized, whose handler thus finds them in place.
    lastSize_ = size();
    AlignControls(this);
    Resized();
}

void TControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    CheckSize();
}

void TControl::mousePressEvent(QMouseEvent* event)
{
    if (!IsButton(event->button()))
        return;
    if (event->button() == Qt::LeftButton)
        clicked_ = true;
    if (OnMouseDown)
        RunHandler([&] { OnMouseDown(this, ButtonOf(event->button()), ShiftOf(event), X(event), Y(event)); });
}

void TControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this event instead of the second press. Without OnDblClick it counts as that press,
    // so two quick clicks raise OnClick twice.
    if (event->button() != Qt::LeftButton || !OnDblClick) {
        mousePressEvent(event);
        return;
    }
    // The release that follows must not raise OnClick as well.
    clicked_ = false;
    RunHandler([&] { OnDblClick(this); });
    if (OnMouseDown)
        RunHandler([&] { OnMouseDown(this, mbLeft, ShiftOf(event) + ssDouble, X(event), Y(event)); });
}

void TControl::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        RunHandler([&] { OnMouseMove(this, ShiftOf(event), X(event), Y(event)); });
}

void TControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (!IsButton(event->button()))
        return;
    if (event->button() == Qt::LeftButton && clicked_) {
        clicked_ = false;
        // Qt sends the release to the pressed control even when the mouse has left it; letting go
        // outside cancels the click.
        if (OnClick && PointInsideControl(X(event), Y(event), width(), height()))
            RunHandler([&] { OnClick(this); });
    }
    if (OnMouseUp)
        RunHandler([&] { OnMouseUp(this, ButtonOf(event->button()), ShiftOf(event), X(event), Y(event)); });
}

TImage::TImage(QWidget* parent) : TControl(parent)
{
    picture_.OnChange = [this](const QRect& area) {
        UpdateOpaque();
        update(area);
    };
}

TCanvas& TImage::Canvas()
{
    // An empty picture takes the control's size at the first drawing; later resizes leave it
    // alone.
    if (picture_.Empty())
        picture_.SetSize(Width(), Height());
    return picture_.Canvas();
}

void TImage::Resized()
{
    UpdateOpaque();
}

void TImage::UpdateOpaque()
{
    // A picture that covers the control hides what is beneath it, which then is not painted.
    setAttribute(Qt::WA_OpaquePaintEvent, picture_.Width() >= Width() && picture_.Height() >= Height());
}

void TImage::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect() & picture_.Image().rect();
    painter.drawImage(area.topLeft(), picture_.Image(), area);
}

TPaintBox::TPaintBox(QWidget* parent) : TControl(parent)
{
    // The kept picture always covers the box.
    setAttribute(Qt::WA_OpaquePaintEvent);
    picture_.OnChange = [this](const QRect& area) {
        // Calling update from inside the paint would ask for another paint each time the handler
        // draws, without end, so the areas are collected for paintEvent to sort out.
        if (painting_)
            drawnWhilePainting_ += area;
        else
            update(area);
    };
}

TCanvas& TPaintBox::Canvas()
{
    Resized();
    return picture_.Canvas();
}

void TPaintBox::Clear()
{
    QImage under(std::max(Width(), 1), std::max(Height(), 1), QImage::Format_RGB32);
    under.fill(Qt::black);
    if (QWidget* parent = parentWidget(); parent && Width() > 0 && Height() > 0) {
        // isHidden tells whether the box itself was hidden, not whether it shows on screen, so a
        // box in a window not yet shown is not left hidden. It is hidden meanwhile to keep its own
        // picture out of the rendering.
        const bool hidden = isHidden();
        hide();
        parent->render(&under, QPoint(), QRegion(geometry()), QWidget::DrawChildren);
        setHidden(hidden);
    }
    picture_.Assign(under.copy(0, 0, Width(), Height()));
}

void TPaintBox::Resized()
{
    picture_.SetSize(Width(), Height());
}

void TPaintBox::paintEvent(QPaintEvent* event)
{
    if (OnPaint) {
        Resized();
        painting_ = true;
        RunHandler([this] { OnPaint(this); });
        painting_ = false;
        // What the handler drew outside the area being painted is shown by the next paint.
        const QRegion later = drawnWhilePainting_ - event->region();
        drawnWhilePainting_ = QRegion();
        if (!later.isEmpty())
            update(later);
    }
    // Opened after the handler, so what it drew in this area appears in the same paint.
    QPainter painter(this);
    const QRect area = event->rect() & picture_.Image().rect();
    painter.drawImage(area.topLeft(), picture_.Image(), area);
}

TPanel::TPanel(QWidget* parent) : TControl(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);  // filled with its colour
}

void TPanel::SetColor(TColor color)
{
    color_ = color;
    update();
}

void TPanel::Resized()
{
    // Reached through CheckSize, so it also fires for a panel resized before it is shown, and only
    // when the size differs from the last one.
    if (OnResize)
        RunHandler([&] { OnResize(this); });
}

void TPanel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), ColorToQColor(color_));
}
