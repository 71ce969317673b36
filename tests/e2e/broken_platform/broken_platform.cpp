// A platform plugin that Qt finds but cannot load: it needs a library the
// dynamic loader cannot find, as a plugin does whose package lost one of its
// dependencies.
#include <QObject>

int AbsentLibraryFunction();

namespace velunari::e2e {

class BrokenPlatformPlugin : public QObject {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE
                        "broken_platform.json")
};

// Keeps the dependency on the absent library in the plugin.
int UseAbsentLibrary() { return AbsentLibraryFunction(); }

}  // namespace velunari::e2e

#include "broken_platform.moc"
