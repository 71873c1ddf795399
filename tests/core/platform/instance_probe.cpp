// A later launch of the program, as far as the single-instance hand-off goes:
// `instance_probe <key> [arguments...]` hands its "zelvane:" argument to the
// instance running under <key> and exits 0, or exits 2 when it would have had
// to start the program itself, 3 when the hand-off failed.

#include "core/platform/SingleInstance.h"

#include <QCoreApplication>

using namespace zelvane;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty())
        return 64;
    SingleInstance instance(arguments.takeFirst());
    switch (instance.start(SingleInstance::linkFromArguments(arguments))) {
    case SingleInstance::Role::handedOff:
        return 0;
    case SingleInstance::Role::primary:
        return 2;
    case SingleInstance::Role::failed:
        return 3;
    }
    return 3;
}
