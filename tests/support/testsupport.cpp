#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QBuffer>
#include <QFile>
#include <QImage>

#include "model/inspector.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"

namespace qmtest {

TFakeHost& InstallFakeHost()
{
    static TFakeHost host;
    host.Reset();
    SetHost(&host);
    return host;
}

void ResetProject()
{
    Project().Clear2();
    Inspector().Clear();
}

namespace {
template <typename Doc>
Doc* addDocument(const QString& name, const QString& templateName, TInfoList& infos, QList<Doc*>& open)
{
    auto* doc = new Doc;
    doc->WName = name;
    doc->WTemplateName = templateName;
    auto info = std::make_unique<TPageInfo>();
    info->Name = name;
    info->TemplateName = templateName;
    infos.Add(name, QString(), std::move(info));
    open.append(doc);
    return doc;
}
}  // namespace

TWHTMLTemplate* AddTemplate(const QString& name, const QString& templateName)
{
    TPrjInfo& prj = Project();
    return addDocument(name, templateName, prj.TemplateInfoList, prj.TemplateList);
}

TWHTMLPage* AddPage(const QString& name, const QString& templateName)
{
    TPrjInfo& prj = Project();
    return addDocument(name, templateName, prj.PageInfoList, prj.PageList);
}

void CommitRow(TWObject* obj, int id, const QString& value)
{
    TInspectorView& in = Inspector();
    if (in.ShownObject() != obj)
        obj->SetValueEditor();
    const int row = in.FindRow(TObjectInspectorItem(id));
    QVERIFY2(row >= 0, "row not shown");
    in.SetCurrentRow(row);
    in.EditValueAt(row, value);
    obj->GetValueEditorItem();
}

QStringList InspectorRows()
{
    QStringList rows;
    const TInspectorView& in = Inspector();
    for (int i = 0; i < in.RowCount(); ++i)
        rows.append(in.ItemAt(i)->Name + QLatin1Char('=') + in.ValueAt(i));
    return rows;
}

bool CopyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + src.mid(from.size());
        if (!QDir().mkpath(QFileInfo(dst).path()) || !QFile::copy(src, dst))
            return false;
    }
    return true;
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray PngPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

int RunTest(QObject* test, int argc, char** argv)
{
    InstallFakeHost();
    return QTest::qExec(test, argc, argv);
}

}  // namespace qmtest
