var searchData=
[
  ['axiserror_0',['AxisError',['../classOrvane_1_1Motion_1_1AngleAdjustment.html#aad52b0d7ce506dce07179b3692593ffba13f2d47041fbdc437eeda423b83c2022',1,'Orvane::Motion::AngleAdjustment::AxisError()'],['../classOrvane_1_1Motion_1_1Profile.html#ac3cec26e262d77e53f40b772eb28d1beafef30fc9838b788e160a6cff66b9fb60',1,'Orvane::Motion::Profile::AxisError()']]]
];
