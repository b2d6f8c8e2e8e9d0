#pragma once

#include "Models/Enums.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A gender's fixed label, "Boy" or "Girl" (not translated).
inline QString genderLabel(ChildGender gender)
{
    return gender == ChildGender::girl ? QStringLiteral("Girl") : QStringLiteral("Boy");
}

// The values of the child screens' enumerations for QML, which reads enumerators only by
// capitalised names.

// ChildGender.boy, .girl, .allCases (in order), .label(gender).
class ChildGenderValues : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ChildGender)
    QML_SINGLETON

    Q_PROPERTY(int boy READ boy CONSTANT)
    Q_PROPERTY(int girl READ girl CONSTANT)
    Q_PROPERTY(QVariantList allCases READ allCases CONSTANT)

public:
    using QObject::QObject;

    int boy() const { return int(ChildGender::boy); }
    int girl() const { return int(ChildGender::girl); }
    QVariantList allCases() const { return {boy(), girl()}; }
    Q_INVOKABLE QString label(int gender) const { return genderLabel(ChildGender(gender)); }
};

// FormType.add, .edit.
class FormTypeValues : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(FormType)
    QML_SINGLETON

    Q_PROPERTY(int add READ add CONSTANT)
    Q_PROPERTY(int edit READ edit CONSTANT)

public:
    using QObject::QObject;

    int add() const { return int(FormType::add); }
    int edit() const { return int(FormType::edit); }
};

// ChildPickerCameFrom.auth, .profile, .myStories.
class ChildPickerCameFromValues : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ChildPickerCameFrom)
    QML_SINGLETON

    Q_PROPERTY(int auth READ auth CONSTANT)
    Q_PROPERTY(int profile READ profile CONSTANT)
    Q_PROPERTY(int myStories READ myStories CONSTANT)

public:
    using QObject::QObject;

    int auth() const { return int(ChildPickerCameFrom::auth); }
    int profile() const { return int(ChildPickerCameFrom::profile); }
    int myStories() const { return int(ChildPickerCameFrom::myStories); }
};
