/*
 * Turns the parameter database into per-model register tables and checks written values against
 * them. forModel selects a model in the database, refills its values and groups every entry that
 * has a register by register number. The result is cached by kVA code, so later calls return the
 * same object.
 */
#include "modelcatalogue.h"

bool ModelRegisters::accepts(quint16 reg, quint16 raw) const
{
    const auto it = entries.constFind(reg);
    if (it == entries.constEnd())
        return false;
    for (const ParameterDefinition &e : *it) {
        // A list entry with options accepts only listed values, any other entry decodes the
        // integer and checks its range, and one accepting entry is enough.
        if (e.isList() && e.options.count > 0) {
            if (e.options.find(raw) != nullptr)
                return true;
        } else if (inRange(e, decodeValue(e, raw))) {
            return true;
        }
    }
    return false;
}

bool ModelCatalogue::init(QString *error)
{
    if (!m_db.buildAll()) {
        if (error)
            *error = m_db.buildError();
        return false;
    }
    return true;
}

bool ModelCatalogue::parseModel(const QString &text, quint32 *kvaCode) const
{
    quint32 code = 0;
    if (!parseModelArgument(text.trimmed(), &code))
        return false;
    for (const DriveModel &m : m_db.models()) {
        if (m.kvaCode == code) {
            *kvaCode = code;
            return true;
        }
    }
    return false;
}

const ModelRegisters *ModelCatalogue::forModel(quint32 kvaCode)
{
    // A cache hit leaves the database's model selection untouched.
    if (auto it = m_cache.constFind(kvaCode); it != m_cache.constEnd())
        return it->get();
    const DriveModel *model = m_db.findModel(kvaCode);
    if (!model)
        return nullptr;
    m_db.setSelectedKvaCode(kvaCode);
    if (!m_db.refillAll())
        return nullptr;
    auto regs = std::make_shared<ModelRegisters>();
    regs->kvaCode = kvaCode;
    regs->name = model->name;
    regs->size = m_db.size();
    for (int n = 1; n <= m_db.count(); ++n) {
        const ParameterDefinition &e = m_db.entry(n);
        if (e.Register == 0)
            continue;
        // Where several entries share a register, the default comes from the first one, encoded in
        // VF control mode.
        if (!regs->defaults.contains(e.Register))
            regs->defaults.insert(e.Register, encodeValue(e, m_db.values(), n, ControlMode::VF));
        regs->entries[e.Register].append(e);
    }
    m_cache.insert(kvaCode, regs);
    return regs.get();
}
