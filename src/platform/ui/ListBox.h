#pragma once
// A list of text lines, multi-select unless set otherwise, whose entries the window may draw
// itself (OnDrawItem); without a drawing handler each entry shows its text.
#include "platform/ui/Controls.h"
#include "platform/ui/Keys.h"

#include <QListWidget>

#include <functional>
#include <string>
#include <vector>

class QPainter;
class QRect;

using TKeyEvent = std::function<void(QObject* Sender, int& Key, TShiftState Shift)>;
// Draws entry Index into Rect; Selected tells whether it is selected.
using TDrawItemEvent = std::function<void(QPainter& Painter, int Index, const QRect& Rect, bool Selected)>;

class TListBox : public QListWidget {
public:
    explicit TListBox(QWidget* parent);

    std::string Name() const { return objectName().toStdString(); }
    int Count() const { return count(); }
    std::string Item(int index) const;
    void SetItem(int index, const std::string& text);
    void AddItem(const std::string& text);
    void InsertItem(int index, const std::string& text);
    void DeleteItem(int index);
    void Clear() { clear(); }
    std::vector<std::string> Items() const;
    void SetItems(const std::vector<std::string>& lines);

    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    // The focused entry (the caret); setting it leaves the selection as it is.
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index);
    void Repaint() { viewport()->update(); }
    void SetMultiSelect(bool multiSelect);

    // Once for each change of the focused entry or the selection that the user makes, whether by
    // pressing, dragging over the entries or keys, and for a click that changes nothing.
    TNotifyEvent OnClick;
    // Every entry has this height; the focused one gets a dotted focus rectangle over what
    // OnDrawItem drew.
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);
    // The entry at a point of the list, -1 when the point lies on none.
    int ItemAtPos(int X, int Y) const;
    // The first visible entry; setting it scrolls the list.
    int TopIndex() const;
    void SetTopIndex(int index);

    // A double click of the left button.
    TNotifyEvent OnDblClick;
    // A key pressed, with its virtual-key code; a handler that sets the code to 0 keeps the
    // key from the list.
    TKeyEvent OnKeyDown;
    TDrawItemEvent OnDrawItem;
    // Presses and releases of any button, at positions in the list. Only the left button
    // changes the selection and the focused entry.
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Runs the list's own handling of an input event, then OnClick once when it changed the
    // focused entry or the selection, or made a click.
    template <class F> void TrackInput(F handle);
    // A left-button move or release handed to the list's own handling at the entry nearest to
    // the pointer, so that the selection never leaves the entries; nothing after a press on none.
    template <class F> void TrackDrag(QMouseEvent* event, F handle);
    QPoint EntryPoint(QPoint pos) const;
    void Click();

    int itemHeight_ = 15;
    bool tracking_ = false;
    bool inputChanged_ = false;
    bool pressClicked_ = false;  // OnClick ran since the left button went down
    bool pressOffEntries_ = false;  // the left button went down on no entry
};
