var searchData=
[
  ['adsroute_2eh_0',['AdsRoute.h',['../AdsRoute_8h.html',1,'']]],
  ['angleadjustment_2eh_1',['AngleAdjustment.h',['../AngleAdjustment_8h.html',1,'']]],
  ['axiscomponents_2eh_2',['AxisComponents.h',['../AxisComponents_8h.html',1,'']]]
];
