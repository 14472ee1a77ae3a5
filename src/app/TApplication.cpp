#include "app/TApplication.h"

#include "app/ErrorReport.h"

#include <cxxabi.h>
#include <exception>
#include <memory>
#include <typeinfo>

namespace {

QString demangled(const std::type_info &type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : type.name());
}

} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) { }

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ErrorReport::instance().report(receiver, demangled(typeid(error)), QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ErrorReport::instance().report(receiver, tr("Exception"),
            tr("An unknown error occurred."));
    }
    return false;
}
