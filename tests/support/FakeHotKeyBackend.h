#pragma once

#include "app/GlobalQuickAddHotKey.h"

#include <QHash>
#include <QStringList>

// Stands in for the system's hot-key service and records every call.
struct FakeHotKeyBackend : HotKeyBackend {
    struct Registration {
        quint32 keyCode;
        quint32 modifiers;
        quint32 id;
    };

    bool installResult = true;
    QString installReason;
    qint32 nextResult = kNoError; // what the next registration answers
    bool answerWithoutReference = false;
    int installCalls = 0;
    QStringList calls;
    QList<Registration> attempts;
    QHash<quint64, Registration> registered;
    PressHandler handler;
    quint64 nextRef = 1;

    bool installHandler(PressHandler h, QString* reason) override
    {
        ++installCalls;
        calls << QStringLiteral("install");
        if (!installResult) {
            *reason = installReason;
            return false;
        }
        handler = std::move(h);
        return true;
    }
    qint32 registerHotKey(quint32 keyCode, quint32 modifiers, quint32 signature, quint32 id,
                          quint64* ref) override
    {
        calls << QStringLiteral("register %1").arg(keyCode);
        attempts.append({keyCode, modifiers, id});
        if (signature != GlobalQuickAddHotKey::kSignature)
            return -1;
        if (nextResult != kNoError)
            return nextResult;
        if (answerWithoutReference)
            return kNoError;
        *ref = nextRef++;
        registered.insert(*ref, {keyCode, modifiers, id});
        return kNoError;
    }
    void unregisterHotKey(quint64 ref) override
    {
        calls << QStringLiteral("unregister %1").arg(registered.value(ref).keyCode);
        registered.remove(ref);
    }
};
