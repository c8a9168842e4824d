#include "modelcatalogue.h"

bool ModelRegisters::Accepts(quint16 reg, quint16 raw) const
{
    const auto it = Entries.constFind(reg);
    if (it == Entries.constEnd())
        return false;
    for (const ParameterDefinition &e : *it) {
        if (e.IsList() && e.Options.Count > 0) {
            if (e.Options.Find(raw) != nullptr)
                return true;
        } else if (InRange(e, DecodeValue(e, raw))) {
            return true;
        }
    }
    return false;
}

bool ModelCatalogue::Init(QString *error)
{
    if (!m_db.BuildAll()) {
        if (error)
            *error = m_db.BuildError;
        return false;
    }
    return true;
}

bool ModelCatalogue::ParseModel(const QString &text, quint32 *kvaCode) const
{
    quint32 code = 0;
    if (!ParseModelArgument(text.trimmed(), &code))
        return false;
    for (const DriveModel &m : m_db.Models) {
        if (m.KvaCode == code) {
            *kvaCode = code;
            return true;
        }
    }
    return false;
}

const ModelRegisters *ModelCatalogue::ForModel(quint32 kvaCode)
{
    if (auto it = m_cache.constFind(kvaCode); it != m_cache.constEnd())
        return it->get();
    const DriveModel *model = m_db.FindModel(kvaCode);
    if (!model)
        return nullptr;
    m_db.SelectedKvaCode = kvaCode;
    if (!m_db.RefillAll())
        return nullptr;
    auto regs = std::make_shared<ModelRegisters>();
    regs->KvaCode = kvaCode;
    regs->Name = model->Name;
    regs->Size = m_db.Size;
    for (const ParameterDefinition &e : m_db.Table) {
        if (e.Register == 0)
            continue;
        if (!regs->Defaults.contains(e.Register))
            regs->Defaults.insert(e.Register, EncodeValue(e, VF));
        regs->Entries[e.Register].append(e);
    }
    m_cache.insert(kvaCode, regs);
    return regs.get();
}
