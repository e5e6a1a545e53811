// The start benchmark's yardstick: a minimal Qt Widgets program (it links Qt Widgets
// alone) that shows an empty window of the phone app's size and quits after its first
// frame, saying when it drew it. With --texts FILE the window draws the texts listed
// there, each in its font (family, pixel size, weight, italic, text; one a line): what
// the texts of the app's first frame alone cost a Qt program.
#include "FirstFrame.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTextStream>
#include <QWidget>

namespace {
class BareWindow : public QWidget
{
public:
    explicit BareWindow(const QString &textsFile)
    {
        if (textsFile.isEmpty())
            return;
        QFile file(textsFile);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return;
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QStringList fields = in.readLine().split(QLatin1Char('\t'));
            if (fields.size() < 5)
                continue;
            QFont font(fields[0]);
            font.setPixelSize(fields[1].toInt());
            font.setWeight(QFont::Weight(fields[2].toInt()));
            font.setItalic(fields[3] == QLatin1String("1"));
            m_texts.append({font, fields.mid(4).join(QLatin1Char(' '))});
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_painted)
            return;
        m_painted = true;
        if (!m_texts.isEmpty()) {
            QPainter painter(this);
            int y = 0;
            for (const auto &[font, text] : std::as_const(m_texts)) {
                painter.setFont(font);
                const int line = QFontMetrics(font).height();
                y = y + line > height() ? line : y + line;
                painter.drawText(4, y, text);
            }
        }
        FirstFrame::report("list", true);
    }

private:
    QList<std::pair<QFont, QString>> m_texts;
    bool m_painted = false;
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    FirstFrame::startClock();
    const bool texts = argc >= 3 && qstrcmp(argv[1], "--texts") == 0;
    BareWindow window(texts ? QString::fromLocal8Bit(argv[2]) : QString());
    window.resize(320, 568);
    window.show();
    return QApplication::exec();
}
