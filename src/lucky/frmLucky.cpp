/*
 * Builds the lucky-fragrance screen in twips: a title picture, START and STOP buttons, a picture
 * box and a return button. START runs a 100 ms timer whose every tick draws sixteen new circles
 * from the shared random source onto the picture box. STOP halts it, turns the source's last value
 * into a number from 1 to 24, shows that number's image and posts it as the result. Form_Load
 * stops the timer and puts the wall picture back at each visit. lucky::randomSource() must have a
 * source lent before a tick or STOP, or the program ends.
 */
#include "lucky/frmLucky.h"

#include "character/builtin.h"
#include "forms/accessibility.h"
#include "forms/controls.h"
#include "forms/navigator.h"
#include "forms/seams.h"
#include "forms/twips.h"
#include "lucky/drawingarea.h"
#include "lucky/luckyart.h"
#include "lucky/luckydraw.h"
#include "lucky/randomsource.h"
#include "media/imgcatalogue.h"
#include "media/showpicture.h"
#include "advice/resultboard.h"

#include <QLabel>
#include <QTimer>

using namespace forms;

frmLucky::frmLucky(media::Installation& installation)
    : Form(QStringLiteral("frmLucky"), QStringLiteral("ミルフォーネ－ラッキーフレグランス"), 11880, 8595)
    , installation_(installation)
{
    auto* title = new QLabel(this);
    title->setObjectName(QStringLiteral("Picture1"));
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    title->setPixmap(lucky::art::title());
    setTwipsGeometry(title, 2640, 480, 6855, 1815);
    setSpokenName(title, lucky::art::titleWords(), QStringLiteral("Lucky Fragrance"));

    GraphicalButton* start =
        addButton(this, QStringLiteral("cmdStart"), QStringLiteral("START"), 1080, 3360, 1335, 1095,
                  QColor(255, 255, 128));
    start->setFont(msPGothic(11.25, true));
    start->setIcon(lucky::art::startIcon());
    start->setIconSize(QSize(32, 32));
    connect(start, &QToolButton::clicked, this, &frmLucky::cmdStart_Click);

    GraphicalButton* stop =
        addButton(this, QStringLiteral("cmdStop"), QStringLiteral("STOP"), 1080, 4800, 1335, 1095,
                  QColor(255, 128, 128));
    stop->setFont(msPGothic(11.25, true));
    stop->setIcon(lucky::art::stopIcon());
    stop->setIconSize(QSize(32, 32));
    connect(stop, &QToolButton::clicked, this, &frmLucky::cmdStop_Click);

    Picture2 = new lucky::DrawingArea(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    setTwipsGeometry(Picture2, 3000, 2520, 6000, 5100);
    setSpokenName(Picture2, QStringLiteral("今日のラッキーフレグランス"), QStringLiteral("Today's lucky fragrance"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    // Each timeout takes 32 values from the source, so the value STOP reads depends on how many
    // ticks ran.
    connect(Timer1, &QTimer::timeout, this, &frmLucky::Timer1_Timer);

    connect(addReturnButton(this, 9720, 7320, 4), &QToolButton::clicked, this, &frmLucky::Command10_Click);
    applyTabOrder(this);
}

void frmLucky::Form_Load()
{
    // A revisit starts idle even if the screen was left running.
    Timer1->stop();
    media::ShowPicture(installation_, Picture2, QStringLiteral("Wall.jpg"));
}

void frmLucky::cmdStart_Click()
{
    // start() on a running timer would restart its interval: START while
    // running must change nothing.
    if (!Timer1->isActive()) {
        withdrawResult(); // the circles run again: no base on show
        Timer1->start();
    }
}

void frmLucky::Timer1_Timer() { Picture2->draw(lucky::nextTick(lucky::randomSource())); }

void frmLucky::cmdStop_Click()
{
    Timer1->stop();
    Beep();
    // The value the animation took last decides; nothing new is drawn.
    const int n = lucky::luckyNumber(lucky::randomSource().lastValue());
    // Replaces the canvas, so the circles are gone.
    media::ShowPicture(installation_, Picture2, media::ImgFileByNumber(installation_, n));
    showResult({advice::Method::Lucky, {{n, character::BaseName(n)}}, {}});
}

void frmLucky::Command10_Click() { navigator().moveTo(ScreenId::IndexPage); }
