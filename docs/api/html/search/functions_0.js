var searchData=
[
  ['addroute_0',['AddRoute',['../AdsRoute_8h.html#a35b508c24bd7c713a194fcfc7edd84c4',1,'Orvane::Motion::Ads']]],
  ['angleadjustment_1',['AngleAdjustment',['../classOrvane_1_1Motion_1_1AngleAdjustment.html#ae4403f91d60971cba8f493a52970e1b4',1,'Orvane::Motion::AngleAdjustment']]],
  ['axiscomponents_2',['AxisComponents',['../classOrvane_1_1Motion_1_1AxisComponents.html#afab49a3a00efc58fb04fb87fd742ae7a',1,'Orvane::Motion::AxisComponents']]]
];
