#include "platform/ui/ListBox.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Hands the painting of each entry to the list's OnDrawItem.
class TOwnerDrawDelegate : public QStyledItemDelegate {
public:
    explicit TOwnerDrawDelegate(TListBox* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!list_->OnDrawItem) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->save();
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        RunHandler([&] { list_->OnDrawItem(*painter, index.row(), option.rect, selected); });
        painter->restore();
    }

private:
    TListBox* list_;
};

int KeyCode(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Delete: return VK_DELETE;
    default: return event->key();
    }
}

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers)
{
    unsigned bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= ssShift;
    if (modifiers & Qt::AltModifier)
        bits |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        bits |= ssCtrl;
    return TShiftState(bits);
}

} // namespace

TListBox::TListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setItemDelegate(new TOwnerDrawDelegate(this));
    connect(this, &QListWidget::itemClicked, this, [this] {
        if (OnClick)
            RunHandler([this] { OnClick(this); });
    });
}

void TListBox::SetMultiSelect(bool multiSelect)
{
    setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

std::string TListBox::Item(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text().toStdString() : std::string();
}

void TListBox::SetItem(int index, const std::string& text)
{
    if (QListWidgetItem* it = item(index))
        it->setText(QString::fromStdString(text));
}

void TListBox::AddItem(const std::string& text) { addItem(QString::fromStdString(text)); }

void TListBox::InsertItem(int index, const std::string& text) { insertItem(index, QString::fromStdString(text)); }

void TListBox::DeleteItem(int index) { delete takeItem(index); }

std::vector<std::string> TListBox::Items() const
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count()));
    for (int i = 0; i < count(); ++i)
        lines.push_back(item(i)->text().toStdString());
    return lines;
}

void TListBox::SetItems(const std::vector<std::string>& lines)
{
    clear();
    QStringList texts;
    texts.reserve(static_cast<int>(lines.size()));
    for (const std::string& line : lines)
        texts.push_back(QString::fromStdString(line));
    addItems(texts);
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
    selectionModel()->setCurrentIndex(model()->index(index, 0), QItemSelectionModel::NoUpdate);
}

void TListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListWidget::mouseDoubleClickEvent(event);
    if (OnDblClick)
        RunHandler([&] { OnDblClick(this); });
}

void TListBox::keyPressEvent(QKeyEvent* event)
{
    int key = KeyCode(event);
    if (OnKeyDown)
        RunHandler([&] { OnKeyDown(this, key, ShiftOf(event->modifiers())); });
    if (key != 0)
        QListWidget::keyPressEvent(event);
}
