var searchData=
[
  ['angleadjustment_0',['AngleAdjustment',['../classOrvane_1_1Motion_1_1AngleAdjustment.html',1,'Orvane::Motion']]],
  ['angleadjustparameter_1',['AngleAdjustParameter',['../structOrvane_1_1Motion_1_1AngleAdjustment_1_1AngleAdjustParameter.html',1,'Orvane::Motion::AngleAdjustment']]],
  ['axiscomponents_2',['AxisComponents',['../classOrvane_1_1Motion_1_1AxisComponents.html',1,'Orvane::Motion']]]
];
