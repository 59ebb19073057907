#pragma once

#include "character/catalogue.h"
#include "character/ranking.h"
#include "forms/form.h"

#include <array>
#include <span>

class QButtonGroup;
class QLabel;
class QLineEdit;
namespace forms { class GraphicalButton; }

// The personality questionnaire: four questions of five answers each; the
// three bases nearest to the answers are recommended, and clicking a result
// shows its picture.
class frmSeikaku : public forms::Form {
    Q_OBJECT
public:
    // The catalogue file and the pictures are looked up in `installation`.
    explicit frmSeikaku(media::Installation& installation);
    ~frmSeikaku() override;

    void Form_Load() override;

    // Distances of the loaded catalogue's rows 1 to its row count.
    void DistanceCalculation(const character::ColumnVector& dcPlofile,
                             const character::ScoreTable& dcDataTable, std::span<double> dcDistance) const;
    static void Selectionsort(std::span<double> values, std::span<qint16> soNoSample, qint32 min, qint32 max);

    const character::Catalogue& catalogue() const { return catalogue_; }
    const character::ColumnStatistics& statistics() const { return statistics_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void cmdKakunin_Click();
    void Command10_Click();

private:
    void Text1_Click(int Index);
    void Text2_Click(int Index);
    // A box keeps its colours when it loses the focus.
    void Text1_LostFocus(int Index) { Q_UNUSED(Index); }
    void Text2_LostFocus(int Index) { Q_UNUSED(Index); }
    void showAndHighlight(QLineEdit* box);
    void HighlightSelection(QLineEdit* box);

    static constexpr int Questions = 4;
    static constexpr int Answers = 5;

    std::array<std::array<forms::GraphicalButton*, Answers>, Questions> options_{};
    std::array<QButtonGroup*, Questions> groups_{};
    std::array<QLineEdit*, 3> Text1{};
    std::array<QLineEdit*, 3> Text2{};
    QLabel* SelImage = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* pressedBox_ = nullptr;
    QObject* keySink_ = nullptr;

    media::Installation& installation_;
    character::Catalogue catalogue_;
    character::ColumnStatistics statistics_;
    character::ScoreTable standardizedCatalogue_{};
    character::ColumnVector answers_{};
    character::ColumnVector standardizedAnswers_{};
};
