/*
 * Wraps Qt's list widget so that input ends in plain handler calls. Left-button presses, drags and
 * keys go through TrackInput, which lets Qt handle the event while the selection model's signals
 * set inputChanged_, then calls Click at most once. pressClicked_ and pressOffEntries_ carry what
 * the press did over to the later moves and release. Painting goes through a delegate that calls
 * OnDrawItem if one is set. Each entry holds its text twice, decoded for display and as raw bytes
 * for reading back.
 */
#include "platform/ui/ListBox.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Hands the painting of each entry to the list's OnDrawItem.
class TOwnerDrawDelegate : public QStyledItemDelegate {
public:
    // The list is also the delegate's QObject parent and deletes it, so list_ does not outlive its
    // target.
    explicit TOwnerDrawDelegate(TListBox* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!list_->OnDrawItem) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // Keeps pens, brushes and modes set by the handler out of the focus rectangle and the
        // entries painted next.
        painter->save();
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        RunHandler([&] { list_->OnDrawItem(*painter, index.row(), option.rect, selected); });
        painter->restore();
        if (option.state.testFlag(QStyle::State_HasFocus))
            DrawFocusRect(*painter, option.rect);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), list_->ItemHeight()};
    }

private:
    // A dotted rectangle in the inverse of what lies under it.
    static void DrawFocusRect(QPainter& painter, const QRect& rect)
    {
        painter.save();
        // XOR with white flips every colour bit, so the dots show on any background.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        QPen pen(Qt::white);
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel past the rectangle's width and height; for an
        // entry of 100 by 15, drawing 99 by 14 covers it exactly.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.restore();
    }

    TListBox* list_;
};

} // namespace

TListBox::TListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setItemDelegate(new TOwnerDrawDelegate(this));
    // Makes the scroll bar count entries instead of pixels, which TopIndex and SetTopIndex rely
    // on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // One press can raise both signals; setting a flag merges them into one OnClick. Changes made
    // by the program set it too, but TrackInput clears it before the next input.
    const auto changed = [this] { inputChanged_ = true; };
    QObject::connect(selectionModel(), &QItemSelectionModel::currentChanged, this, changed);
    QObject::connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, changed);
    // A click that changed nothing still counts, once.
    QObject::connect(this, &QListWidget::clicked, this, [this] { inputChanged_ = inputChanged_ || !pressClicked_; });
}

template <class F> void TListBox::TrackInput(F handle)
{
    if (tracking_)
        return handle();  // a double click that Qt hands on as a press
    tracking_ = true;
    inputChanged_ = false;
    handle();
    // Cleared before Click, so that input arriving while the handler runs is tracked in its own
    // right.
    tracking_ = false;
    if (inputChanged_)
        Click();
}

template <class F> void TListBox::TrackDrag(QMouseEvent* event, F handle)
{
    if (pressOffEntries_)
        return;
    // Only the local position moves to the entry; button, modifiers and the scene and global
    // positions stay those of the real event.
    QMouseEvent atEntry(event->type(), QPointF(EntryPoint(event->position().toPoint())), event->scenePosition(),
                        event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                        event->pointingDevice());
    TrackInput([&] { handle(&atEntry); });
}

// The entry under the pointer, else the one beside it, else the first or the last.
QPoint TListBox::EntryPoint(QPoint pos) const
{
    if (count() == 0 || indexAt(pos).isValid())
        return pos;
    // Pulls a pointer that left sideways back to the edge at the same height: in a viewport 100
    // wide, x = 130 becomes 99.
    const QPoint beside(std::clamp(pos.x(), 0, viewport()->width() - 1), pos.y());
    if (indexAt(beside).isValid())
        return beside;
    const int row = pos.y() < visualItemRect(item(0)).top() ? 0 : count() - 1;
    return visualItemRect(item(row)).center();
}

void TListBox::Click()
{
    // Noted even without a handler. If a press changed the selection, the clicked signal at its
    // release then adds nothing; if it changed nothing, that signal brings the one OnClick.
    pressClicked_ = true;
    if (OnClick)
        RunHandler([&] { OnClick(this); });
}

void TListBox::SetMultiSelect(bool multiSelect)
{
    setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TListBox::SetItemHeight(int height)
{
    // Stored before the new layout, because the delegate's sizeHint reads it back while Qt
    // measures.
    itemHeight_ = height;
    doItemsLayout();
}

int TListBox::ItemAtPos(int X, int Y) const
{
    const QModelIndex index = indexAt(QPoint(X, Y));
    return index.isValid() ? index.row() : -1;
}

int TListBox::TopIndex() const
{
    // Qt puts off layout after entries change, and until it runs the scroll bar is out of date.
    // The cast is needed because running it is not const.
    const_cast<TListBox*>(this)->executeDelayedItemsLayout();
    return verticalScrollBar()->value();
}

void TListBox::SetTopIndex(int index)
{
    // Without this the value would be clamped to the old range: just after filling an empty list,
    // a request for entry 50 could end at 0.
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(index);
}

namespace {

// An entry keeps its text byte for byte (a file name need not be UTF-8) and shows it decoded.
QListWidgetItem* NewItem(const std::string& text)
{
    auto* item = new QListWidgetItem(DisplayString(text));
    item->setData(Qt::UserRole, QByteArray::fromStdString(text));
    return item;
}

} // namespace

std::string TListBox::Item(int index) const
{
    // Outside the list item() gives null, which reads as an empty string here and is ignored by
    // the setters.
    const QListWidgetItem* it = item(index);
    return it ? it->data(Qt::UserRole).toByteArray().toStdString() : std::string();
}

void TListBox::SetItem(int index, const std::string& text)
{
    if (QListWidgetItem* it = item(index)) {
        // Text and bytes change together, or the list would show one name and Item return another.
        it->setText(DisplayString(text));
        it->setData(Qt::UserRole, QByteArray::fromStdString(text));
    }
}

void TListBox::AddItem(const std::string& text) { addItem(NewItem(text)); }

void TListBox::InsertItem(int index, const std::string& text) { insertItem(index, NewItem(text)); }

// takeItem hands ownership to the caller, hence the delete; for a bad index it gives null, which
// delete accepts.
void TListBox::DeleteItem(int index) { delete takeItem(index); }

std::vector<std::string> TListBox::Items() const
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count()));
    for (int i = 0; i < count(); ++i)
        lines.push_back(Item(i));
    return lines;
}

void TListBox::SetItems(const std::vector<std::string>& lines)
{
    clear();
    // Holds back repainting until all lines are in.
    setUpdatesEnabled(false);
    for (const std::string& line : lines)
        addItem(NewItem(line));
    setUpdatesEnabled(true);
}

bool TListBox::Selected(int index) const
{
    const QListWidgetItem* it = item(index);
    return it && it->isSelected();
}

void TListBox::SetSelected(int index, bool selected)
{
    if (QListWidgetItem* it = item(index))
        it->setSelected(selected);
}

void TListBox::SetItemIndex(int index)
{
    // NoUpdate moves the caret alone; setCurrentRow could select the entry as well.
    selectionModel()->setCurrentIndex(model()->index(index, 0), QItemSelectionModel::NoUpdate);
}

void TListBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        pressClicked_ = false;
        pressOffEntries_ = !indexAt(event->position().toPoint()).isValid();
        // Qt's own handling would clear the selection on a press beside the entries, so it is
        // skipped and only the focus is taken.
        if (pressOffEntries_)
            setFocus(Qt::MouseFocusReason);
        else
            TrackInput([&] { QListWidget::mousePressEvent(event); });
    }
    // Comes after the list's own handling, so the handler already sees the new selection, and any
    // OnClick from this press has run.
    if (OnMouseDown && IsButton(event->button()))
        RunHandler([&] { OnMouseDown(this, ButtonOf(event->button()), ShiftOf(event), qFloor(event->position().x()), qFloor(event->position().y())); });
}

void TListBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        TrackDrag(event, [this](QMouseEvent* e) { QListWidget::mouseReleaseEvent(e); });
    if (OnMouseUp && IsButton(event->button()))
        RunHandler([&] { OnMouseUp(this, ButtonOf(event->button()), ShiftOf(event), qFloor(event->position().x()), qFloor(event->position().y())); });
}

void TListBox::mouseMoveEvent(QMouseEvent* event)
{
    // Without the left button this is mere hovering, so the event goes on with its real position.
    if (event->buttons() & Qt::LeftButton)
        TrackDrag(event, [this](QMouseEvent* e) { QListWidget::mouseMoveEvent(e); });
    else
        TrackInput([&] { QListWidget::mouseMoveEvent(event); });
}

void TListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return mousePressEvent(event);  // another button's second press is a press like the first
    // Qt sends this event in place of the second press, so the press state is reset here too.
    pressClicked_ = false;
    TrackInput([&] { QListWidget::mouseDoubleClickEvent(event); });
    if (OnDblClick)
        RunHandler([&] { OnDblClick(this); });
}

void TListBox::keyPressEvent(QKeyEvent* event)
{
    int key = VirtualKeyOf(*event);
    if (OnKeyDown)
        RunHandler([&] { OnKeyDown(this, key, ShiftOf(*event)); });
    // Only 0 has an effect: any other code the handler stores is ignored, since Qt gets the
    // original event.
    if (key == 0)
        return;
    TrackInput([&] { QListWidget::keyPressEvent(event); });
}
