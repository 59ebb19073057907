#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

// What a screen shows as its result, told to whoever listens (the kiosk's
// take-home code), apart from any widget.
namespace advice {

enum class Method { Questionnaire, Impression, Lucky, Blend };

struct Base {
    int number = 0; // 1..24
    QString name;   // without its number
    bool operator==(const Base&) const = default;
};

struct Result {
    Method method = Method::Questionnaire;
    QList<Base> bases;   // in the screen's order; for the blend: first, partner, third
    QStringList perfumes;
    bool operator==(const Result&) const = default;
};

// One for the whole run, owned by the program: a screen tells it that a
// result is on show or that it has gone; listeners hear of each change once.
class ResultBoard : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void show(const Result& result);
    void clear();
    // A choice on the way to a result, such as an impression tile pressed.
    void choose(Method method, const QString& choice) { emit chosen(method, choice); }

    // The result on show, if any.
    const std::optional<Result>& current() const { return current_; }

signals:
    void shown(const advice::Result& result);
    void cleared();
    void chosen(advice::Method method, const QString& choice);

private:
    std::optional<Result> current_;
};

// A display text without the number in front of it: "01 ルミナーレ" and
// "7  L'air du Temps" become "ルミナーレ" and "L'air du Temps"; a text that
// is only a number, or has none, is kept.
QString withoutLeadingNumber(const QString& text);

} // namespace advice
