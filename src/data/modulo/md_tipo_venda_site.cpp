// The sale-type site code of card sales, from the configuration and the cash-register opening.
#include "data/modulo/md.h"

// Picks the card sale-type site code, with each later setting overriding the earlier one. It
// starts from the configuration's CFG_TVSCARTAO. It takes the terminal's iPDV_TVSCARTAO when
// CFG_TIPOVENDAPDV is "S" in any case. It takes the CTV_TVSCARTAO of the default store's current
// cash opening (iCAI_ABERTURA) when CFG_TIPOVENDAABERTURA is "S". The two int parameters are not
// read, and the result is returned as quint8.
quint8 TMD::ObterTipoVendaSite(int, int) {
  int R = cdsConfiguracoes.FieldByName("CFG_TVSCARTAO").AsInteger();
  if (cdsConfiguracoes.FieldByName("CFG_TIPOVENDAPDV").AsString().toUpper() == "S") R = iPDV_TVSCARTAO;
  if (cdsConfiguracoes.FieldByName("CFG_TIPOVENDAABERTURA").AsString().toUpper() == "S") {
    std::unique_ptr<TConsulta> q;
    Consultar(QString("SELECT CTV_TVSBALCAO, CTV_TVSDELIVERY, CTV_TVSMESA, CTV_TVSCARTAO, CTV_TVSAPPDELIVERY,"
                      " CTV_TVSAPPTAKEOUT FROM CONFIGTIPOVENDASITEABERTURA WHERE LOJ_CODIGO = %1 AND CTV_ABERTURA = %2")
                  .arg(iLojaPadrao)
                  .arg(iCAI_ABERTURA),
              q, kTransacaoPrincipal);
    R = q->FieldByName("CTV_TVSCARTAO").AsInteger();
  }
  return static_cast<quint8>(R);
}
