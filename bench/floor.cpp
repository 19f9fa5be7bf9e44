// SPDX-License-Identifier: GPL-3.0-or-later
// The floors of bench/run.sh: Qt Widgets windows of the trainer's client size from a default
// QApplication.
//   floor                  empty
//   floor label            one label in the default font and nothing else
//   floor click X Y W H LX LY [label]
//                          a button at X, Y of W × H that, when clicked, paints a 16-pixel
//                          square centred on LX, LY in the other of two colours, and with
//                          "label" also changes a label's text
// With the toolkit as a system library, no Qt program with a window starts faster or smaller
// than the empty one, none that shows any text faster or smaller than the one with the label
// (its first character loads the font database, a font engine and the text shaper), and none
// answers a click on a button by repainting faster than the click floor.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    QWidget window;
    window.resize(538, 401);
    QLabel *label = nullptr;
    if (arguments.contains(QStringLiteral("label")))
        label = new QLabel(QStringLiteral("Bit 7"), &window);
    if (arguments.value(0) == u"click" && arguments.size() >= 7) {
        const auto number = [&arguments](int index) { return arguments.at(index).toInt(); };
        auto *button = new QPushButton(QStringLiteral("0"), &window);
        button->setGeometry(number(1), number(2), number(3), number(4));
        auto *square = new QWidget(&window);
        square->setGeometry(number(5) - 8, number(6) - 8, 16, 16);
        square->setAutoFillBackground(true);
        square->setPalette(QPalette(Qt::lightGray));
        QObject::connect(button, &QPushButton::clicked, square, [square, label] {
            const bool lit = square->palette().color(QPalette::Window) != Qt::red;
            square->setPalette(QPalette(lit ? Qt::red : Qt::lightGray));
            if (label)
                label->setText(lit ? QStringLiteral("an") : QStringLiteral("aus"));
        });
    }
    window.show();
    return application.exec();
}
