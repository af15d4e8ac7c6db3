/*
 * Shows a modal Qt form for a serial port's line settings (baud rate, data bits, parity, stop
 * bits), filled from a DCB, and copies the selections back into the COMMCONFIG when the form is
 * accepted. Each combo box keeps the numeric setting as its items' data, so reading back is just
 * the current item's data, and a value missing from a list is appended so it comes back unchanged.
 * When a responder is installed the form is never executed: the responder gets the settings as
 * shown, may edit them, and the edits are shown again before being read back. The responder sits
 * in a mutex-guarded global and is copied out under the lock.
 */
#include "platform/ui/CommConfigDialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QString>

#include <initializer_list>
#include <mutex>
#include <utility>

namespace platform
{

namespace
{

// Pairs a visible label with the setting value stored as the combo item's data.
struct Choice
{
    const char* text;
    std::uint32_t value;
};

// The rates that the terminal driver takes.
constexpr std::uint32_t BaudRates[] = {110,   300,   600,   1200,   2400,   4800,   9600,
                                       19200, 38400, 57600, 115200, 230400, 460800, 921600};

class PortSettingsDialog : public QDialog
{
public:
    // The lists are filled before display(settings), so select finds the usual values instead of
    // appending every one.
    PortSettingsDialog(const std::string& name, const DCB& settings)
    {
        setWindowTitle(QString::fromStdString(name) + QStringLiteral(" 属性"));
        auto* form = new QFormLayout(this);
        for (std::uint32_t rate : BaudRates)
            m_baudRate.addItem(QString::number(rate), rate);
        for (std::uint32_t bits = 5; bits <= 8; ++bits)
            m_byteSize.addItem(QString::number(bits), bits);
        addChoices(m_parity, {{"无", NOPARITY},
                              {"奇", ODDPARITY},
                              {"偶", EVENPARITY},
                              {"标记", MARKPARITY},
                              {"空格", SPACEPARITY}});
        addChoices(m_stopBits, {{"1", ONESTOPBIT}, {"1.5", ONE5STOPBITS}, {"2", TWOSTOPBITS}});
        form->addRow(QStringLiteral("每秒位数(&B):"), &m_baudRate);
        form->addRow(QStringLiteral("数据位(&D):"), &m_byteSize);
        form->addRow(QStringLiteral("奇偶校验(&P):"), &m_parity);
        form->addRow(QStringLiteral("停止位(&S):"), &m_stopBits);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        form->addRow(buttons);
        display(settings);
    }

    // Each box is set to the item whose data equals the field, or gets that value appended first.
    void display(const DCB& settings)
    {
        select(m_baudRate, settings.BaudRate);
        select(m_byteSize, settings.ByteSize);
        select(m_parity, settings.Parity);
        select(m_stopBits, settings.StopBits);
    }

    // The shown settings written over the given ones.
    DCB chosen(DCB settings) const
    {
        // Only these four fields are overwritten; every other DCB field keeps the value passed in.
        settings.BaudRate = valueOf(m_baudRate);
        settings.ByteSize = static_cast<std::uint8_t>(valueOf(m_byteSize));
        settings.Parity = static_cast<std::uint8_t>(valueOf(m_parity));
        settings.StopBits = static_cast<std::uint8_t>(valueOf(m_stopBits));
        return settings;
    }

private:
    static void addChoices(QComboBox& box, std::initializer_list<Choice> choices)
    {
        for (const Choice& choice : choices)
            box.addItem(QString::fromUtf8(choice.text), choice.value);
    }

    // A value that the list lacks is added, so that OK keeps it.
    static void select(QComboBox& box, std::uint32_t value)
    {
        // Example: a BaudRate of 14400 is not in BaudRates, so findData gives -1, "14400" is
        // appended and selected at index count() - 1.
        int index = box.findData(value);
        if (index < 0)
        {
            box.addItem(QString::number(value), value);
            index = box.count() - 1;
        }
        box.setCurrentIndex(index);
    }

    // Every box here always has a selected item, so currentData holds one of the values added
    // above.
    static std::uint32_t valueOf(const QComboBox& box) { return box.currentData().toUInt(); }

    QComboBox m_baudRate;
    QComboBox m_byteSize;
    QComboBox m_parity;
    QComboBox m_stopBits;
};

// Holds the test responder; an empty function means a person answers the form.
std::mutex g_responderMutex;
CommConfigResponder g_responder;

// Returns a copy, so the responder runs outside the lock.
CommConfigResponder responder()
{
    std::lock_guard lock(g_responderMutex);
    return g_responder;
}

} // namespace

bool CommConfigDialogA(const char* name, COMMCONFIG* config)
{
    // Null arguments are refused before any form is built, leaving config untouched.
    if (name == nullptr || config == nullptr)
        return false;
    // The form is built even when a responder answers, so the responder sees the settings as the
    // form shows them.
    PortSettingsDialog dialog(name, config->dcb);
    if (const CommConfigResponder answer = responder())
    {
        DCB shown = dialog.chosen(config->dcb);
        // A false answer acts as Cancel: config->dcb is left as it was.
        if (!answer(name, shown))
            return false;
        // The responder's edits go back into the boxes, so the final read below takes the same
        // path as a person's choices.
        dialog.display(shown);
    }
    else if (dialog.exec() != QDialog::Accepted)
        return false;
    // Reached only on acceptance; fields outside the four shown keep their values.
    config->dcb = dialog.chosen(config->dcb);
    return true;
}

// Passing an empty function goes back to showing the form to a person.
void setCommConfigResponderForTesting(CommConfigResponder responder)
{
    std::lock_guard lock(g_responderMutex);
    g_responder = std::move(responder);
}

} // namespace platform
