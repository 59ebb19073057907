#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

// Collects the program's messages of one category while it lives, from any
// thread (the writer warns from its own).
class Messages {
public:
    explicit Messages(const char* category) : category_(category)
    {
        current_ = this;
        previous_ = qInstallMessageHandler(&Messages::handle);
    }
    ~Messages()
    {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    QStringList lines() const
    {
        QMutexLocker lock(&mutex_);
        return lines_;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        Messages* self = current_;
        if (self && context.category && qstrcmp(context.category, self->category_) == 0) {
            QMutexLocker lock(&self->mutex_);
            self->lines_ << message;
            return;
        }
        if (self && self->previous_)
            self->previous_(type, context, message);
    }

    const char* category_;
    QtMessageHandler previous_ = nullptr;
    mutable QMutex mutex_;
    QStringList lines_;
    static inline Messages* current_ = nullptr;
};
