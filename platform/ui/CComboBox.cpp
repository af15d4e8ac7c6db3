/*
 * Combo box items kept in the Qt combo behind the handle. AddString picks the place, in collated
 * order when the window has the Sorted style and at the end otherwise, and InsertString inserts
 * there, keeping the selection on the same item. FindString searches by prefix, case-insensitively
 * and round the end, and SelectString selects what it finds.
 */
#include "platform/ui/CComboBox.h"

#include "platform/ui/detail/WindowState.h"

#include <QCollator>
#include <QComboBox>

namespace
{

bool isSorted(HWND hwnd)
{
    const platform::ui::WindowState* state = platform::ui::stateOf(hwnd);
    return state != nullptr && (state->styles & platform::style::Sorted) != 0;
}

// The place of a new item in a sorted list: after the items that sort before it or equal it.
int sortedPlace(const QComboBox* combo, const QString& text)
{
    // Built once, with Chinese collation for China. Equal texts go after existing ones: "b" into
    // [a, b, c] gives place 2.
    static const QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
    int place = 0;
    while (place < combo->count() && collator.compare(combo->itemText(place), text) <= 0)
        ++place;
    return place;
}

// The first item after nStartAfter (round the end) whose text begins with the prefix.
int findPrefix(const QComboBox* combo, int nStartAfter, const QString& prefix)
{
    const int count = combo->count();
    // An out-of-range start searches from item 0, otherwise from the next item: with 3 items and
    // nStartAfter 2 the order is 0, 1, 2. An empty prefix matches the first item searched.
    const int first = nStartAfter < 0 || nStartAfter >= count ? 0 : nStartAfter + 1;
    for (int step = 0; step < count; ++step)
    {
        const int index = (first + step) % count;
        if (combo->itemText(index).startsWith(prefix, Qt::CaseInsensitive))
            return index;
    }
    return CB_ERR;
}

} // namespace

BEGIN_MESSAGE_MAP(CComboBox, CWnd)
END_MESSAGE_MAP()

int CComboBox::AddString(const CString& text)
{
    const QComboBox* combo = platform::ui::clientOf<QComboBox>(m_hWnd);
    if (combo == nullptr)
        return CB_ERR;
    const QString item = QString::fromStdWString(text);
    return InsertString(isSorted(m_hWnd) ? sortedPlace(combo, item) : combo->count(), text);
}

int CComboBox::InsertString(int nIndex, const CString& text)
{
    QComboBox* combo = platform::ui::clientOf<QComboBox>(m_hWnd);
    if (combo == nullptr || nIndex < -1 || nIndex > combo->count())
        return CB_ERR;
    const int place = nIndex == -1 ? combo->count() : nIndex;
    // Inserting into an empty Qt combo would select the new item, so the old index is restored,
    // shifted when the item lands at or before it: current 2, place 1 gives 3; current -1 stays
    // -1.
    const int current = combo->currentIndex();
    combo->insertItem(place, QString::fromStdWString(text));
    // Adding an item selects nothing on the platform.
    combo->setCurrentIndex(current >= place ? current + 1 : current);
    return place;
}

int CComboBox::GetCount() const
{
    const QComboBox* combo = platform::ui::clientOf<QComboBox>(m_hWnd);
    return combo != nullptr ? combo->count() : 0;
}

int CComboBox::GetCurSel() const
{
    const QComboBox* combo = platform::ui::clientOf<QComboBox>(m_hWnd);
    return combo != nullptr && combo->currentIndex() >= 0 ? combo->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int nSelect)
{
    QComboBox* combo = platform::ui::clientOf<QComboBox>(m_hWnd);
    if (combo == nullptr || nSelect >= combo->count())
        return CB_ERR;
    combo->setCurrentIndex(nSelect < 0 ? -1 : nSelect);
    // A negative index clears the selection and still reports CB_ERR.
    return nSelect < 0 ? CB_ERR : nSelect;
}

void CComboBox::GetLBText(int nIndex, CString& text) const
{
    const QComboBox* combo = platform::ui::clientOf<QComboBox>(m_hWnd);
    // Cleared first, so a bad index leaves the text empty.
    text.clear();
    if (combo != nullptr && nIndex >= 0 && nIndex < combo->count())
        text = CString(combo->itemText(nIndex).toStdWString());
}

int CComboBox::FindString(int nStartAfter, const CString& text) const
{
    const QComboBox* combo = platform::ui::clientOf<QComboBox>(m_hWnd);
    return combo != nullptr ? findPrefix(combo, nStartAfter, QString::fromStdWString(text))
                            : CB_ERR;
}

int CComboBox::SelectString(int nStartAfter, const CString& text)
{
    const int found = FindString(nStartAfter, text);
    if (found != CB_ERR)
        SetCurSel(found);
    return found;
}
