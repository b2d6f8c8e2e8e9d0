#include "StartupFixture.h"

#include "LumotalesApp.h"
#include "platform/AppPaths.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

namespace fixtures = DataFolderFixtures;

StartupFixture::StartupFixture(LumotalesApp *app, QString base, QString goodDataDir)
    : m_app(app), m_base(std::move(base)), m_goodDataDir(std::move(goodDataDir))
{
}

QStringList StartupFixture::names() const { return fixtures::names(); }

QString StartupFixture::start(const QString &name)
{
    QDir().mkpath(m_base);
    QFile::setPermissions(m_base, QFile::permissions(m_base) | QFileDevice::ExeOther | QFileDevice::ExeGroup);
    m_folder = fixtures::make(name, QDir(m_base).filePath(QString::number(++m_made)));
    AppPaths::setDataDir(m_folder.dataDir);
    fixtures::asOrdinaryUserIf(m_folder.needsOrdinaryUser, [this] { m_app->checkDataFolder(); });
    return m_folder.culprit;
}

bool StartupFixture::unchanged() const { return fixtures::unchanged(m_folder); }

bool StartupFixture::startWithAGoodFolder()
{
    AppPaths::setDataDir(m_goodDataDir);
    return m_app->checkDataFolder();
}

QString StartupFixture::clipboardText() const { return QGuiApplication::clipboard()->text(); }

bool StartupFixture::hasSelection() const { return QGuiApplication::clipboard()->supportsSelection(); }

QString StartupFixture::selectionText() const { return QGuiApplication::clipboard()->text(QClipboard::Selection); }
