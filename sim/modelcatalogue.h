#pragma once

// What the drive knows about its own parameters, per model: every parameter
// register of the built-in table with its factory default, its limits and
// option values, and the pages it appears on (for the initialise scopes).

#include "params/parameterdatabase.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QVector>
#include <memory>

struct ModelRegisters {
    quint32 kvaCode = 0;
    QString name;
    DriveSizeValues size;
    QMap<quint16, quint16> defaults;                      // register -> factory value
    QHash<quint16, QVector<ParameterDefinition>> entries; // every entry of a register
    // True when at least one entry of the register accepts this register integer.
    bool accepts(quint16 reg, quint16 raw) const;
};

class ModelCatalogue {
public:
    // Builds the parameter knowledge once; false with a message when the table is wrong.
    bool init(QString *error);
    // The registers of a model of the model list, or nullptr for an unknown code.
    const ModelRegisters *forModel(quint32 kvaCode);
    // KvaCode (decimal or 0x hex) or catalogue code of a listed model; false otherwise.
    bool parseModel(const QString &text, quint32 *kvaCode) const;
    const QVector<DriveModel> &models() const { return m_db.models(); }

private:
    ParameterDatabase m_db;
    QHash<quint32, std::shared_ptr<ModelRegisters>> m_cache;
};
