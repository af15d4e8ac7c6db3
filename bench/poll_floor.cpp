// The floor of poll_bench: a plain Qt program, none of the project's code, that does by hand
// what a status report asks of the main window. It shows the main window's widgets (27 texts,
// 13 lamps of 36 x 31, 8 buttons, 3 group boxes, a toolbar of two buttons and a status bar of
// two panes), writes the status query to its port at every 600 ms tick, and has a reader
// thread that waits on the port and calls into the UI thread, blocking until the handler
// returns. The handler waits 200 ms, reads what is queued (at most 20 bytes), builds the hex
// text, reads the light mode from cfg.ini on disk, sets the texts and the lamps (a lamp
// only when its picture changes) and waits 10 ms.
//   poll_floor <port device> <cfg.ini>

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <termios.h>
#include <unistd.h>

namespace
{

constexpr int TickMs = 600;
constexpr unsigned long SettleMs = 200;
constexpr unsigned long SystemBitsDelayMs = 10;
constexpr std::size_t MaxRead = 20;
constexpr std::size_t ReportLength = 13;
constexpr std::uint8_t StatusType = 0x09;
const std::array<char, 3> StatusQuery{'\xE1', '\xF0', '\x78'};

constexpr int TextCount = 27;
constexpr int LampCount = 13;
constexpr int ButtonCount = 8;
constexpr QSize LampSize(36, 31);

enum class Lamp
{
    Red,
    Green,
    Yellow,
};

// The texts that a report sets, among the window's texts.
enum Text
{
    AlarmText,
    WaveNumber,
    LightMode,
    Temperature,
    WeldCount,
};

// The lamps of the state bits (byte 3, bits 6 to 0), then of the system bits.
enum LampIndex
{
    StateLamps = 0,
    InitLamp = 7,
    LaserStateLamp,
    OperationFaultLamp,
    EnableInhibitLamp,
    ShutterInhibitLamp,
    AlarmLamp,
};

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The value of the key in the section of an initialisation file's text, or empty.
std::string_view iniValue(std::string_view text, std::string_view section, std::string_view key)
{
    bool inSection = false;
    while (!text.empty())
    {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.starts_with('['))
            inSection =
                line.ends_with(']') && sameIgnoringCase(line.substr(1, line.size() - 2), section);
        else if (const std::size_t equals = line.find('=');
                 inSection && equals != std::string_view::npos &&
                 sameIgnoringCase(trimmed(line.substr(0, equals)), key))
            return trimmed(line.substr(equals + 1));
    }
    return {};
}

class MainWindow : public QMainWindow
{
public:
    MainWindow(int port, QString cfgPath) : m_port(port), m_cfgPath(std::move(cfgPath))
    {
        m_pictures = {picture(Qt::red), picture(Qt::green), picture(Qt::yellow)};
        auto* client = new QWidget(this);
        setCentralWidget(client);
        const char* groups[] = {"激光器状态", "系统状态", "报警信息"};
        for (int i = 0; i < 3; ++i)
            (new QGroupBox(QString::fromUtf8(groups[i]), client))
                ->setGeometry(10 + 180 * i, 10, 170, 380);
        for (int i = 0; i < TextCount; ++i)
        {
            m_texts[i] = new QLabel(QStringLiteral("系统初始化："), client);
            m_texts[i]->setGeometry(20 + 180 * (i % 3), 30 + 30 * (i / 3), 120, 16);
        }
        for (int i = 0; i < LampCount; ++i)
        {
            m_lamps[i] = new QLabel(client);
            m_lamps[i]->setPixmap(m_pictures[static_cast<int>(Lamp::Green)]);
            m_lamps[i]->setGeometry(
                QRect(QPoint(140 + 180 * (i % 3), 25 + 30 * (i / 3)), LampSize));
        }
        m_shown.fill(Lamp::Green);
        for (int i = 0; i < ButtonCount; ++i)
        {
            m_buttons[i] = new QPushButton(QStringLiteral("打开"), client);
            m_buttons[i]->setGeometry(20 + 130 * (i % 4), 410 + 40 * (i / 4), 110, 30);
        }
        QToolBar* toolBar = addToolBar(QStringLiteral("toolbar"));
        toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        toolBar->addAction(QIcon(m_pictures[0]), QStringLiteral("系统参数"));
        toolBar->addAction(QIcon(m_pictures[1]), QStringLiteral("波形设置"));
        statusBar()->addWidget(new QLabel(QStringLiteral("QCW激光器控制软件")), 1);
        statusBar()->addPermanentWidget(new QLabel(QStringLiteral("COM1")));
        setWindowTitle(QStringLiteral("QCW激光器控制软件"));
        resize(562, 593);

        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(TickMs);
        connect(&m_tick, &QTimer::timeout, this,
                [this]
                { [[maybe_unused]] const auto written = ::write(m_port, StatusQuery.data(), 3); });
        m_tick.start();
    }

    // Runs on the UI thread, while the reader thread waits for it.
    void onData()
    {
        QThread::msleep(SettleMs);
        std::array<std::uint8_t, MaxRead> bytes{};
        const ssize_t count = ::read(m_port, bytes.data(), bytes.size());
        if (count != static_cast<ssize_t>(ReportLength) || bytes[2] != StatusType)
            return;
        m_texts[AlarmText]->setText(QString());
        m_hexDump = hexDump(bytes.data(), ReportLength);
        m_texts[WaveNumber]->setText(QString::number(bytes[11]));
        m_texts[LightMode]->setText(lightMode(bytes[11]) != 0 ? QStringLiteral("脉冲")
                                                              : QStringLiteral("连续"));
        m_texts[Temperature]->setText(
            QStringLiteral("激光器温度：%1℃").arg(static_cast<double>(bytes[5]), 0, 'f', 1));
        for (int bit = 6; bit >= 0; --bit)
        {
            const bool set = (bytes[3] >> bit & 1) != 0;
            const Lamp whenSet = bit == 6 ? Lamp::Green : Lamp::Yellow;
            const Lamp whenClear = bit == 6 ? Lamp::Red : Lamp::Green;
            setLamp(StateLamps + 6 - bit, set ? whenSet : whenClear);
        }
        QThread::msleep(SystemBitsDelayMs);
        const std::uint8_t system = bytes[4];
        setLamp(InitLamp, (system & 0x80) != 0 ? Lamp::Green : Lamp::Red);
        const bool laserOn = (system & 0x40) != 0;
        setLamp(LaserStateLamp, laserOn ? Lamp::Green : Lamp::Red);
        m_buttons[0]->setText(laserOn ? QStringLiteral("关闭") : QStringLiteral("打开"));
        const int faultLamps[] = {OperationFaultLamp, EnableInhibitLamp, ShutterInhibitLamp};
        for (int i = 0; i < 3; ++i)
            if ((system >> (2 - i) & 1) == 0)
                setLamp(faultLamps[i], Lamp::Green);
        const std::uint32_t weld =
            bytes[7] | bytes[8] << 8 | bytes[9] << 16 | static_cast<std::uint32_t>(bytes[10]) << 24;
        m_texts[WeldCount]->setText(QString::number(static_cast<std::int32_t>(weld)));
        setLamp(AlarmLamp, Lamp::Green);
    }

private:
    static QPixmap picture(QColor colour)
    {
        QPixmap pixmap(LampSize);
        pixmap.fill(colour);
        return pixmap;
    }

    void setLamp(int index, Lamp lamp)
    {
        if (m_shown[index] == lamp)
            return;
        m_shown[index] = lamp;
        m_lamps[index]->setPixmap(m_pictures[static_cast<int>(lamp)]);
    }

    // Each byte as "%x ": lower-case hexadecimal without leading zeros, and a blank.
    static QString hexDump(const std::uint8_t* bytes, std::size_t count)
    {
        QString text;
        for (std::size_t i = 0; i < count; ++i)
            text += QString::number(bytes[i], 16) + QLatin1Char(' ');
        return text;
    }

    // MC of the waveform's section, read from the file each time.
    int lightMode(int wave) const
    {
        QFile file(m_cfgPath);
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray text = file.readAll();
        const std::string section = "BOXING" + std::to_string(wave);
        return std::atoi(
            std::string(
                iniValue(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                         section, "MC"))
                .c_str());
    }

    int m_port;
    QString m_cfgPath;
    QTimer m_tick;
    std::array<QPixmap, 3> m_pictures;
    std::array<QLabel*, TextCount> m_texts{};
    std::array<QLabel*, LampCount> m_lamps{};
    std::array<Lamp, LampCount> m_shown{};
    std::array<QPushButton*, ButtonCount> m_buttons{};
    QString m_hexDump;
};

int openPort(const char* device)
{
    const int fd = ::open(device, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios settings{};
    if (fd < 0 || tcgetattr(fd, &settings) != 0)
        return -1;
    cfmakeraw(&settings);
    cfsetspeed(&settings, B9600);
    settings.c_cflag |= CLOCAL | CREAD;
    return tcsetattr(fd, TCSANOW, &settings) == 0 ? fd : -1;
}

// Waits for bytes and hands them to the window; a line that has gone ends the wait.
void readerThread(int port, MainWindow* window)
{
    pollfd ready{port, POLLIN, 0};
    for (;;)
    {
        ready.revents = 0;
        if (::poll(&ready, 1, -1) < 0 && errno != EINTR)
            return;
        if ((ready.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
            return;
        if ((ready.revents & POLLIN) != 0)
            QMetaObject::invokeMethod(
                window, [window] { window->onData(); }, Qt::BlockingQueuedConnection);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: poll_floor <port device> <cfg.ini>\n");
        return 2;
    }
    QApplication application(argc, argv);
    const int port = openPort(argv[1]);
    if (port < 0)
    {
        std::perror(argv[1]);
        return 1;
    }
    MainWindow window(port, QString::fromLocal8Bit(argv[2]));
    window.show();
    std::thread(readerThread, port, &window).detach();
    return application.exec();
}
